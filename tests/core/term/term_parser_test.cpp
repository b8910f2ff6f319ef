/*
 * Checks that written input ends up as the right text on the screen, whatever way it is cut into
 * pieces. The table feeds bytes and compares the first screen row, covering malformed UTF-8,
 * control strings that must leave no trace, and sequences that are aborted or unknown. The other
 * tests write UTF-16 text directly, where surrogate pairs and C1 controls need care.
 */
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

namespace {

struct ParseCase
{
    const char *name;
    QByteArrayList chunks; // written one after the other
    QString firstRow;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

// Cuts the input at every byte, so each multi-byte character is split at each possible place.
QByteArrayList bytewise(const QByteArray &bytes)
{
    QByteArrayList chunks;
    for (const char byte : bytes)
        chunks << QByteArray(1, byte);
    return chunks;
}

// Some literals are broken in two because a hex escape would swallow following hex digits, as in
// "a\xff" "b". A control inside a sequence acts at once: in "xy\033[1\rC!" the return goes to
// column 0, the sequence then finishes as one step right, and '!' replaces 'y'. "2D" after the C1
// CSI moves back two columns, so 'c' replaces 'a'. CAN drops the sequence begun, and the rest
// prints as text.
const ParseCase ParseCases[] = {
    {"UTF-8 split between every byte", bytewise("中é😀x"), u"中é😀x"_qs},
    {"an escape split across writes", {"\033", "[", "1;3", "H", "x"}, u"x"_qs},
    {"a stray lead byte", {"a\xff" "b"}, u"a\uFFFDb"_qs},
    {"a sequence cut short by ASCII", {"\xe4\xb8", "a"}, u"\uFFFD\uFFFDa"_qs}, // one per byte, as Qt decodes it
    {"an overlong form", {"\xc0\xaf"}, u"\uFFFD\uFFFD"_qs},
    {"an encoded surrogate", {"\xed\xa0\x80"}, u"\uFFFD\uFFFD\uFFFD"_qs},
    {"a raw 0x9B byte is no CSI", {"a\x9b" "2Jb"}, u"a\uFFFD2Jb"_qs},
    {"C1 CSI as a code point", {"ab\xc2\x9b" "2Dc"}, u"cb"_qs},
    {"OSC ended by BEL", {"\033]0;title\007ab"}, u"ab"_qs},
    {"OSC ended by ST", {"\033]2;title\033\\ab"}, u"ab"_qs},
    {"OSC split across writes", {"\033]0;ti", "tle", "\007ab"}, u"ab"_qs},
    {"OSC with UTF-8 inside", {"\033]0;终端\007ab"}, u"ab"_qs},
    {"DCS is dropped", {"\033P1$r0m\033\\ab"}, u"ab"_qs},
    {"APC is dropped", {"\033_data\033\\ab"}, u"ab"_qs},
    {"CAN aborts a sequence", {"\033[3\x18" "1mab"}, u"1mab"_qs},
    {"C0 inside CSI runs at once", {"xy\033[1\rC!"}, u"x!"_qs},
    {"unknown sequences are dropped", {"\033[?999ha\033[5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5mb"}, u"ab"_qs},
    {"a sequence with too many intermediates is dropped", {"a\033[1 !\"#pb"}, u"ab"_qs},
    {"DEL is ignored", {"a\x7f" "b"}, u"ab"_qs},
};

class TermParserTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(TermParserTest, BytesReachTheScreen)
{
    const ParseCase &c = GetParam();
    TerminalEmulator term(20, 3, 10);
    // One feed serves all chunks of a case, so whatever a cut character or sequence leaves pending
    // meets its remainder.
    TermFeed feed(term);
    for (const QByteArray &chunk : c.chunks)
        feed(chunk);
    EXPECT_EQ(term.rowText(term.screenTop()), c.firstRow);
}

INSTANTIATE_TEST_SUITE_P(Table, TermParserTest, testing::ValuesIn(ParseCases),
                         [](const testing::TestParamInfo<ParseCase> &info) { return std::to_string(info.index); });

TEST(TermParser, TextInputKeepsSurrogatePairsAcrossWrites)
{
    TerminalEmulator term(20, 3, 10);
    const QString emoji = u"😀"_qs;
    // Only the high surrogate arrives here; it has to wait for the low one in the next write.
    term.writeText(QStringView(emoji).first(1));
    term.writeText(QStringView(emoji).sliced(1));
    // A high surrogate followed by something else can't be completed and becomes a replacement
    // character, without swallowing the 'x'.
    term.writeText(u"\xD800x");
    EXPECT_EQ(term.rowText(0), u"😀\uFFFDx"_qs);
}

TEST(TermParser, TextInputRunsControlsAndC1)
{
    TerminalEmulator term(20, 3, 10);
    term.writeText(u"ab\u009b31mc\033[0m\r\n\u00e9"_qs);
    EXPECT_EQ(term.rowText(0), u"abc"_qs);
    // 31 selects palette colour 1, for 'c' but not for the 'b' written before it.
    EXPECT_EQ(term.cell(0, 2).fg, TermColor::indexed(1));
    EXPECT_TRUE(term.cell(0, 1).fg.isDefault());
    EXPECT_EQ(term.rowText(1), u"é"_qs);
}

// IND keeps the column, so 'b' lands at row 1, column 1; NEL goes to the start of row 2 for 'c'.
// RI twice climbs back to row 0 at column 1, where 'd' follows 'a'.
TEST(TermParser, C1ControlsAsCodePoints)
{
    TerminalEmulator term(20, 3, 10);
    term.writeText(u"a\u0084b\u0085c\u008d\u008dd"_qs); // IND, NEL, RI twice
    EXPECT_EQ(term.rowText(0), u"ad"_qs);
    // The cell is read directly because it also proves the column.
    EXPECT_EQ(term.cell(1, 1).ch, U'b');
    EXPECT_EQ(term.rowText(2), u"c"_qs);
}

} // namespace
