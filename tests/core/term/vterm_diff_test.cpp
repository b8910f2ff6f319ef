/*
 * Holds our emulator to libvterm's behaviour with tables of hand-written streams and with
 * generated ones. Each stream goes through both engines, and the answer is either nothing or a
 * text that becomes the failure message. The tables of matching streams and the random streams are
 * compared leniently. The table of divergences is compared exactly and turned round: there,
 * agreement is the failure. The three belong together, since a behaviour listed as a divergence
 * has to stay out of the streams that must match, the generated ones included.
 */
#include "vterm_diff.h"
#include "vterm_stream_generator.h"

#include <gtest/gtest.h>


namespace {

// The hand-written streams count on this size: 30 repeated characters fill a row exactly, and a
// move to 10;30 lands in the bottom right corner. With another size they would still run but miss
// the edges they aim at.
constexpr int kRows = 10;
constexpr int kCols = 30;

// Streams are fed to our emulator whole and one byte at a time, so sequences split across writes count.
constexpr qsizetype kChunkSizes[] = {1 << 20, 1};

// Leaves the strictness at its lenient default, so blanks are compared by background alone.
std::optional<QString> divergence(QByteArrayView stream, qsizetype chunkSize)
{
    return vtermDivergence(stream, kRows, kCols, chunkSize);
}

// Returns a QByteArray so that literals can be joined to it with +, which two bare literals do not
// allow.
QByteArray repeated(const char *text, int times)
{
    return QByteArray(text).repeated(times);
}

// The stream is built from C strings, so a zero byte inside a literal would end it there.
struct StreamCase
{
    const char *name;
    QByteArray stream;
};

// Some literals are split, as in "\x1b" "D", because a hex escape takes in every hex digit after
// it, and D, E, 7, 8, b and c are such digits. The counts are chosen against the screen: 25
// numbered lines and a prompt need 26 rows, so 16 of them go to scrollback. Thirty characters
// leave a wrap pending, which "\rA" cancels by going back to the first column, while "B" straight
// after them lands on the next row.
const StreamCase kStreams[] = {
    {"shell session with colours",
     "user@host:~$ ls --color\r\n\x1b[0m\x1b[01;34mdir\x1b[0m  \x1b[01;32mrun.sh\x1b[0m  notes.txt\r\n"
     "user@host:~$ cat notes.txt\r\nfirst line\r\nsecond line\r\nuser@host:~$ "},
    {"lines scrolling into scrollback", repeated("numbered line of output\r\n", 25) + "prompt$ "},
    {"SGR attributes on and off",
     "\x1b[1mB\x1b[3mI\x1b[4mU\x1b[5mK\x1b[7mR\x1b[9mS\x1b[22mb\x1b[23mi\x1b[24mu\x1b[25mk\x1b[27mr\x1b[29ms"
     "\x1b[1;4;7mall\x1b[0mnone\x1b[4:2mdouble\x1b[4:3mcurly\x1b[4:0moff\x1b[21mtwo\x1b[m"},
    {"colours: 16, 256, RGB and defaults",
     "\x1b[31mr\x1b[42mg\x1b[91;103mB\x1b[38;5;196mx\x1b[48;5;21my\x1b[38;2;1;2;3mz\x1b[48;2;250;128;0mw"
     "\x1b[39mD\x1b[49md\x1b[38:5:100mc\x1b[30;47mk\x1b[97;100mK\x1b[0m"},
    {"cursor movement and clamping",
     "\x1b[5;10HX\x1b[2AY\x1b[3BZ\x1b[4CW\x1b[20DV\x1b[2EU\x1b[FT\x1b[15GS\x1b[7dQ\x1b[HP\x1b[3;3fO"
     "\x1b[99;99HN\x1b[99AM\x1b[99DL\x1b[0BK\x1b[0CJ\x1b[12`H\x1b[2aG\x1b[2eF"},
    {"erase in line, display and characters",
     repeated("0123456789abcdefghijklmnopqrst", 10) + "\x1b[2;10H\x1b[K\x1b[3;10H\x1b[1K\x1b[4;1H\x1b[2K"
         "\x1b[5;5H\x1b[4X\x1b[6;15H\x1b[1J\x1b[8;20H\x1b[J"},
    {"erase whole display with colours", "text\x1b[44m\x1b[2J\x1b[Hon blue\x1b[0m"},
    {"insert and delete characters",
     "abcdefghijklmnopqrstuvwxyz0123\r\x1b[3@XY\x1b[2P\x1b[5C\x1b[40P\r\n0123456789\x1b[4G\x1b[99@"},
    {"insert and delete lines",
     "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\x1b[3;1H\x1b[2L\x1b[5;1H\x1b[M\x1b[1;1H\x1b[20M\x1b[L"},
    {"scroll region with index, reverse index and scroll",
     "\x1b[3;6r\x1b[3;1H" + repeated("in region\r\n", 7)
         + "\x1b[3;1H\x1bM\x1bMtop\x1b[2S\x1b[T\x1b" "D\x1b" "E"
         + "\x1b[1;1Houtside\r\n\r\n\r\n\x1b[10;1H\r\nbelow\x1b[r"},
    {"cursor outside the scroll region", "\x1b[4;7r\x1b[9;1Hlow\n\n\n\x1b[2;1H\x1bM\x1bMhigh\x1b[r"},
    {"autowrap and pending wrap",
     repeated("x", 30) + "\rA" + "\r\n" + repeated("y", 30) + "B" + "\r\n" + repeated("z", 30) + "\bC"
         + "\r\n" + repeated("w", 30) + "\x1b[KD" + "\r\n" + repeated("v", 30) + "\x1b[AE"},
    {"autowrap off", "\x1b[?7l" + repeated("abcdefghij", 4) + "\x1b[?7h\r\n" + repeated("q", 31)},
    {"autowrap on again at the last column", "\x1b[?7l" + repeated("abcdefghij", 4) + "\x1b[?7hX"},
    {"tab stops",
     "a\tb\tc\r\n\x1b[3g\x1b[1;5H\x1bH\x1b[1;12H\x1bH\r\n\tX\tY\tZ\r\n\x1b[2I.\x1b[Z,\x1b[g\x1b[3Z;"},
    {"alternate screen 1049 keeps main screen and cursor",
     "main text\r\nmore\x1b[?1049h\x1b[2J\x1b[5;5Halt screen\x1b[?1049lback"},
    {"alternate screen 1047", "main\x1b[?1047h\x1b[HX\x1b[?1047l after"},
    {"origin mode", "\x1b[3;7r\x1b[?6h\x1b[HX\x1b[10;1HY\x1b[2;2HZ\x1b[?6l\x1b[HW\x1b[r"},
    {"line drawing in G0 and G1",
     "\x1b(0lqqk\r\nx  x\r\nmqqj\x1b(B ok\r\n\x1b)0\x0elqk\x0f plain \x0etuvwn\x0f"},
    {"wide characters at the right margin",
     repeated("a", 29) + "\xe4\xb8\xad\r\n\x1b[3;29H\xe6\x96\x87\xe5\xad\x97\x1b[5;30H\xed\x95\x9c"
         + "\x1b[7;1H\xf0\x9f\x98\x80\xe3\x83\x86\xef\xbc\xa1"},
    {"combining marks", "e\xcc\x81" "a\xcc\x88\xcc\xa3 \xe4\xb8\xad\xcc\x81 x\xcc\x81y"},
    {"DEC save and restore cursor with attributes",
     "\x1b[2;3H\x1b[1;31m\x1b" "7\x1b[9;9H\x1b[0mX\x1b" "8Y"},
    {"status reports", "\x1b[3;4H\x1b[6n\x1b[5n\x1b[99;99H\x1b[6n"},
    {"insert mode", "abcdef\r\x1b[4hXY\x1b[4l\x1b[CZ"},
    {"cursor visibility", "\x1b[?25lhidden\x1b[?25h\x1b[?25l"},
    {"strings and unknown sequences leave the screen alone",
     "a\x1b]0;window title\x07" "b\x1b]2;other\x1b\\c\x1bP1$qm\x1b\\d\x1b[?9999he"},
    {"full reset", "\x1b[1;31m\x1b[3;5rtext\x1b" "c" "after"},
};

// The reference gets the stream in one write whatever the piece size, so a case that fails only
// with one-byte pieces points at how our emulator carries a sequence over from one write to the
// next.
TEST(VtermDiff, StreamsMatchLibvterm)
{
    for (const StreamCase &c : kStreams) {
        for (qsizetype chunk : kChunkSizes) {
            SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
            const std::optional<QString> diff = divergence(c.stream, chunk);
            // The message is evaluated only when the expectation fails, which is when the optional
            // holds a text to dereference. EXPECT lets the remaining streams run.
            EXPECT_FALSE(diff) << qPrintable(*diff);
        }
    }
}

// A wide character that meets the right margin, fed in writes that cut it and its neighbours anywhere.
TEST(VtermDiff, WideCharactersAtTheMarginMatchLibvterm)
{
    // "echo 你好世界 paste-test" after prompts that leave its last wide character one column before
    // the margin, on the last two columns, or one column short of fitting, in a 43-column pane.
    const QByteArray line = "echo \xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c paste-test";
    // In 30 columns, 28 letters leave just enough room for a wide character, and 29 leave one
    // column, so it wraps. In the pasted line "echo " takes 5 columns and the four wide characters
    // 8. After 29 columns of prompt the last one ends on column 42 of 43, after 30 on column 43.
    // After 31 only one column is left for it, and it moves to the next row.
    const StreamCase cases[] = {
        {"wide at the second-to-last column, then more text", repeated("a", 28) + "\xe4\xb8\xad" "b"},
        {"wide at the last column wraps first", repeated("a", 29) + "\xe4\xb8\xad" "b"},
        {"wide at the last column of the bottom row", "\x1b[10;30H\xe4\xb8\xad" "b"},
        {"emoji at the last column", repeated("a", 29) + "\xf0\x9f\x98\x80"},
        {"a pasted line after a 29-column prompt", repeated("p", 29) + line},
        {"a pasted line after a 30-column prompt", repeated("p", 30) + line},
        {"a pasted line after a 31-column prompt", repeated("p", 31) + line},
    };
    for (const StreamCase &c : cases) {
        // The width is picked by the text in the stream, so a new case that contains "paste-test"
        // runs at 43 columns too.
        const int cols = c.stream.contains("paste-test") ? 43 : kCols;
        // The sizes cut a three-byte character at different places. In the first case it follows
        // 28 letters: pieces of 5 end after its second byte, while pieces of 4 bring it whole
        // together with the "b" behind it.
        for (const qsizetype chunk : {qsizetype(1 << 20), qsizetype(1), qsizetype(2), qsizetype(4), qsizetype(5)}) {
            SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
            const std::optional<QString> diff = vtermDivergence(c.stream, kRows, cols, chunk);
            EXPECT_FALSE(diff) << qPrintable(*diff);
        }
    }
}

// The seed alone rebuilds a failing stream; the failure message also prints it.
TEST(VtermDiff, SeededRandomStreamsMatchLibvterm)
{
    // Rows follow the seed modulo 7 and columns modulo 23, so 161 seeds in a row go through every
    // pairing of 4 to 10 rows with 8 to 30 columns.
    constexpr int kStreamCount = 3000;
    for (int seed = 0; seed < kStreamCount; ++seed) {
        // Rows come before columns here, and both are integers, so swapping them would still
        // compile. A seed stands for the same stream only while the generator's tables and its
        // order of picks stay as they are.
        const auto [stream, rows, cols] = VtermStreamGenerator::seeded(seed);
        // Pieces of 1 to 7 bytes, fixed by the seed as well. Seed 25 gives 8 rows, 10 columns and
        // pieces of 5.
        const std::optional<QString> diff = vtermDivergence(stream, rows, cols, 1 + seed % 7);
        // ASSERT stops at the first failing seed, so that one cause shared by many streams is
        // reported once.
        ASSERT_FALSE(diff) << "seed " << seed << " at " << cols << "x" << rows << ": \""
                           << qPrintable(vtermPrintable(stream)) << "\"\n" << qPrintable(*diff);
    }
}

// A behaviour that is meant to differ, with the shortest stream that shows it.
struct Divergence
{
    const char *name;
    QByteArray stream;
    // Printed when the row fails, to tell which assumption about the two engines no longer holds.
    const char *reason;
    // When set, both are resized to this many columns after the stream.
    int resizedCols = 0;
};

// Where we part from libvterm on purpose, compared without leniency. Each row must still differ: a row
// that starts to agree has lost its reason and goes. The random streams steer clear of all of them.
const Divergence kDivergences[] = {
    // Cells.
    {"erased cells", "\x1b[1;4;7;9;31;44mab\x1b[K\x1b[P\x1b[2;1H\x1b[J",
     "an erased or shifted-in cell takes only the pen's background; libvterm gives it the whole pen, so its "
     "blanks show underline and reverse (the other tests compare blanks by background)"},
    {"overwriting half of a wide character", "\xe4\xb8\xad\ra\r\n\xe6\x96\x87\x1b[Db",
     "the other half becomes blank; libvterm keeps a stale half that makes the new character look wide "
     "(the other tests take any blank there)"},
    {"wide character in insert mode", "abcdef\r\x1b[4h\xe4\xb8\xad",
     "insert mode makes room for both halves; libvterm for one"},
    {"combining mark with no base", "\xcc\x81",
     "a mark with nothing to join is dropped; libvterm keeps it in a cell without advancing"},
    {"broken UTF-8 cut by an escape", "\xe4\x1b[m",
     "we show U+FFFD for the broken sequence; libvterm drops it"},
    // Wrapping.
    {"wide character at the margin", repeated("a", 28) + "\xe4\xb8\xad",
     "the cursor waits on the last column to wrap; libvterm keeps it on the wide character's first half"},
    {"wide character at the margin, autowrap off", "\x1b[?7l" + repeated("a", 28) + "\xe4\xb8\xad",
     "without autowrap as with it, the cursor ends on the last column; libvterm on the first half"},
    {"wide character at the margin without autowrap", "\x1b[?7l" + repeated("a", 29) + "\xef\xbc\xa1" "b",
     "a wide character that does not fit is dropped; libvterm wraps it all the same"},
    {"autowrap turned off in a pending wrap", repeated("a", 30) + "\x1b[?7lb",
     "the next character overwrites the last column; libvterm still wraps"},
    {"character edits in a pending wrap", repeated("a", 30) + "\x1b[@b" + repeated("c", 29) + "\x1b[Pd",
     "inserting or deleting characters ends a pending wrap; libvterm still wraps at the next character"},
    {"reverse index in a pending wrap", repeated("a", 30) + "\x1bMb",
     "RI ends a pending wrap as IND and NEL do; libvterm keeps it"},
    {"line feed at the bottom in a pending wrap", "\x1b[10;1H" + repeated("a", 30) + "\nb",
     "a line feed ends a pending wrap on every row; at the bottom margin libvterm keeps it and wraps again"},
    // Margins.
    {"relative moves in a scroll region", "\x1b[2;4r\x1b[3;1H\x1b[9BA\x1b[9AB\x1b[9EC\x1b[9FD",
     "the cursor stops at the margins, as on DEC terminals; libvterm goes on to the screen's edges"},
    {"character edits outside the scroll region", "abcdef\x1b[3;5r\x1b[1;2H\x1b[2P\x1b[@",
     "ICH and DCH edit any row here; libvterm ignores them outside the scroll region"},
    {"insert and delete lines", "abc\x1b[L\r\ndef\x1b[M",
     "the cursor goes to the first column, as on DEC terminals; libvterm keeps its column"},
    {"deleting the top row", "top\r\nnext\x1b[H\x1b[M",
     "only rows scrolled off the top go to our scrollback; libvterm also keeps rows deleted there"},
    {"refused scroll region", "ab\x1b[3;2r",
     "a region of less than two rows is ignored; libvterm still homes the cursor"},
    {"position report in origin mode", "\x1b[2;5r\x1b[?6h\x1b[2;2H\x1b[6n",
     "we count from the top margin, as DEC terminals do; libvterm from the top of the screen"},
    // Saving and restoring the cursor.
    {"restore without a save", "\x1b" "8", "libvterm restores a never-saved cursor as hidden"},
    {"cursor visibility on restore", "\x1b" "7\x1b[?25l\x1b" "8",
     "DECSC does not save cursor visibility here; libvterm restores it"},
    {"character sets on restore", "\x1b(0\x1b" "7\x1b(B\x1b" "8q",
     "DECSC saves the character sets, as on DEC terminals; libvterm does not"},
    {"origin mode on restore", "\x1b" "7\x1b[?6h\x1b" "8\x1b[3;5rX",
     "DECSC saves origin mode, as on DEC terminals; libvterm does not"},
    {"pending wrap on restore", repeated("a", 30) + "\x1b" "7\r\x1b" "8b\r\n\x1b[30G\x1b" "7c\x1b" "8d",
     "DECSC saves a pending wrap with the cursor and DECRC restores it; libvterm neither saves it nor ends "
     "its own on a restore"},
    {"saved cursor of the alternate screen", "\r\n\x1b" "7\x1b[?1047h\x1b" "8X",
     "each screen has a saved cursor of its own; libvterm shares one"},
    {"CSI s and CSI u", "\x1b[3;3H\x1b[s\x1b[H\x1b[uX",
     "libvterm 0.1.4 does not save and restore the cursor with them"},
    // Modes and character sets.
    {"mode 47", "main\x1b[?47h\x1b[Halt\x1b[?47l",
     "libvterm 0.1.4 knows only 1047 and 1049 for the alternate screen"},
    {"line drawing after other text", "\x1b(0\xd0\xb6q\x1b(B",
     "libvterm leaves ASCII that follows other characters in one write untranslated, a fault of its own"},
    {"combining mark on the last column after a G0 designation", repeated("a", 28) + "\x1b(Bxe\xcc\x81",
     "libvterm drops the mark, a fault of its own"},
    // Resizing: libvterm 0.1.4 keeps every row as it is.
    {"a wrapped line of wide characters narrowed", repeated("a", 26) + "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97",
     "the line is wrapped again at the new width, a wide character that no longer fits moving to the next row "
     "whole; libvterm cuts each row at the new width",
     27},
    {"a wrapped line of wide characters widened", repeated("a", 26) + "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97",
     "the wrapped rows join again; libvterm leaves the second row where it was", 40},
};

// Any difference satisfies a row, not just the one its reason names, so a stream should do nothing
// beyond what shows that behaviour.
TEST(VtermDiff, DeliberateDivergencesRemain)
{
    for (const Divergence &d : kDivergences) {
        SCOPED_TRACE(testing::Message() << d.name << ": " << d.reason);
        // A column count of 0 means no resize. Otherwise the rows stay at 10 and nothing is
        // written afterwards, so the comparison sees the resize alone. The wrapped line is 26
        // letters and three wide characters, 32 columns in all: at 30 the third wide character
        // starts the second row, at 27 all three belong there, and at 40 the whole line fits in
        // one row.
        EXPECT_TRUE(d.resizedCols
                        ? vtermResizeDivergence(d.stream, kRows, kCols, kRows, d.resizedCols, {}, VtermStrictness::Exact)
                        : vtermDivergence(d.stream, kRows, kCols, kChunkSizes[0], VtermStrictness::Exact));
    }
}

} // namespace
