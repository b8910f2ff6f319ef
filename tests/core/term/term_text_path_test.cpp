// Decoded text in chunks of any size must leave the same buffer as the same output decoded byte by byte
// as a session decodes it: the text path prints runs beyond ASCII in bulk and takes
// the parameters of sequences in runs.
#include "recording_events.h"
#include "vterm_stream_generator.h"
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <QString>

#include <gtest/gtest.h>


namespace {

// Small, so that longer streams can overflow it and dropped lines come into the comparison as
// well.
constexpr int kScrollback = 20;

// The screen rows a listener's record names as changed.
std::vector<int> changedRows(const TerminalEmulator &term, const TerminalEvents &listener)
{
    const uint64_t top = term.droppedLines() + uint64_t(term.screenTop());
    std::vector<int> rows;
    for (uint64_t line : term.changedLines(listener).cellLines) {
        // Scrollback lines are left out. The test must come before the subtraction, which is
        // unsigned and would wrap for them.
        if (line >= top)
            rows.push_back(int(line - top));
    }
    return rows;
}

// The first difference in cells, wraps, cursor or changed rows, or an empty string.
std::string difference(const TerminalEmulator &ours, const TerminalEvents &ourListener, const TerminalEmulator &reference,
                       const TerminalEvents &referenceListener)
{
    // Must come first: the loops below use one row number for both buffers.
    if (ours.totalRows() != reference.totalRows())
        return "rows " + std::to_string(ours.totalRows()) + " vs " + std::to_string(reference.totalRows());
    for (int row = 0; row < ours.totalRows(); ++row) {
        const std::string at = "row " + std::to_string(row);
        if (ours.wrapsToNext(row) != reference.wrapsToNext(row))
            return at + " wraps";
        for (int col = 0; col < ours.cols(); ++col) {
            const TermCell &a = ours.cell(row, col);
            const TermCell &b = reference.cell(row, col);
            // Each cell is resolved through its own emulator, and the characters are compared
            // rather than the cells as a whole.
            if (ours.cellChars(a) != reference.cellChars(b) || a.attrs != b.attrs || !(a.fg == b.fg) ||
                !(a.bg == b.bg))
                return at + " col " + std::to_string(col) + ": " + ours.rowText(row).toStdString() + " vs " +
                       reference.rowText(row).toStdString();
        }
    }
    if (changedRows(ours, ourListener) != changedRows(reference, referenceListener))
        return "changed screen rows";
    const TermCursor a = ours.cursor();
    const TermCursor b = reference.cursor();
    if (a.row != b.row || a.col != b.col)
        return "cursor " + std::to_string(a.row) + "," + std::to_string(a.col) + " vs " + std::to_string(b.row) +
               "," + std::to_string(b.col);
    return {};
}

// The same output decoded byte by byte and as text in chunks of the given UTF-16 units.
std::string textPathDifference(const QByteArray &stream, int rows, int cols, qsizetype chunk)
{
    // Both listeners are added before any output, so their records span the entire stream.
    TerminalEmulator bytewise(cols, rows, kScrollback);
    RecordingEvents bytewiseListener;
    bytewise.addListener(bytewiseListener);
    // One feed object serves the whole loop, since single bytes cut both UTF-8 characters and
    // escape sequences and the decoding has to carry on from one call to the next.
    TermFeed feed(bytewise);
    for (const char byte : stream)
        feed(QByteArrayView(&byte, 1));
    TerminalEmulator decoded(cols, rows, kScrollback);
    RecordingEvents decodedListener;
    decoded.addListener(decodedListener);
    // Decoded in one go before it is cut, so a chunk never splits a UTF-8 character. It can still
    // split a surrogate pair: with chunks of 1, 😀 arrives as two separate units.
    const QString text = QString::fromUtf8(stream);
    // The chunk size must be above zero or the loop would not advance. The last piece is whatever
    // is left.
    for (qsizetype at = 0; at < text.size(); at += chunk)
        decoded.writeText(QStringView(text).sliced(at, std::min(chunk, text.size() - at)));
    return difference(decoded, decodedListener, bytewise, bytewiseListener);
}

// Nine columns are odd on purpose of the wide characters: four of them fill eight cells and the
// fifth finds a single cell left at the margin.
TEST(TermTextPath, EdgesOfTheBulkPrintMatchTheBytewisePath)
{
    struct Case
    {
        const char *name;
        QByteArray stream;
    };
    const Case cases[] = {
        {"wide characters wrap before the margin", "ab中文测试终端宽字符한국어テスト😀✓αβγ中文测试"},
        {"wide character at the margin without autowrap", "\033[?7l中文测试终端宽字符中文\033[?7h"},
        {"pending wrap then a mark", "中文测试终\xCC\x81é\xCC\x81"},
        {"mark on a wide character's left half", "中\xCC\x81文\xE2\x83\x9D"},
        {"wide over the halves of wide characters", "中文测试\r\033[1C한국어\r\033[3Cé"},
        {"insert mode", "中文测试\r\033[4h한국\033[4l"},
        {"colours and scrolling through scrollback",
         "\033[31;44m中文测试终端宽字符\r\n한국어テスト\033[0m\r\n😀✓αβγ\r\n中\r\n文\r\n测\r\n试"},
        {"scroll region", "\033[2;3r\033[3;1H中文测试终端宽字符한국어テスト\033[r"},
        {"C1 controls among text", "中\xC2\x84文\xC2\x85测\xC2\x8D试"},
        {"parameters of sequences, cut anywhere",
         "\033[2;3H中\033[38;5;196;48;2;1;2;3m文\033[;4H测\033[?7l试\033[m\033[3;H한\033[4:3m국\033[0;;1m어"},
    };
    // Chunks of 1 cut at every possible place, chunks of 3 mix cuts with short runs, and 4096 is
    // longer than any stream here, so it goes through in a single write.
    for (const Case &c : cases)
        for (const qsizetype chunk : {qsizetype(1), qsizetype(3), qsizetype(4096)})
            EXPECT_EQ(textPathDifference(c.stream, 4, 9, chunk), "") << c.name << ", chunks of " << chunk;
}

TEST(TermTextPath, SeededRandomStreamsMatchTheBytewisePath)
{
    constexpr int kStreamCount = 500;
    for (int seed = 0; seed < kStreamCount; ++seed) {
        const auto [stream, rows, cols] = VtermStreamGenerator::seeded(seed);
        // The chunk size runs from 1 to 7 with the seed; seed 13 gives 1 + 13 % 7 = 7. The
        // assertion ends the test at the first mismatch, and its message names the seed to start
        // from.
        ASSERT_EQ(textPathDifference(stream, rows, cols, 1 + seed % 7), "") << "seed " << seed;
    }
}

} // namespace
