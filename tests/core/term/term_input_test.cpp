/*
 * Checks the bytes a terminal sends back to the remote for keys, characters, text, pastes and
 * status requests. Most tests build a fresh terminal per table row, feed the escape sequences that
 * set its modes, then make one input call and compare everything the output callback delivered.
 * The mode sequences come first because the same key can encode differently after them. The
 * remaining tests read the mode flags directly, or leave the callback out.
 */
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

namespace {

// A terminal whose output is collected.
struct Captured
{
    // The callback holds this object's address, so a Captured must stay where it was built; the
    // tests keep it as a local and never copy it.
    Captured() { term.setOutputCallback([this](QByteArrayView bytes) { sent += bytes.toByteArray(); }); }

    // Twenty columns, five rows and ten rows of scrollback.
    TerminalEmulator term{20, 5, 10};
    // Replies are appended, so it holds all output since construction, including anything the mode
    // sequences might trigger.
    QByteArray sent;
};

constexpr TermModifiers None{};
constexpr TermModifiers Shift{TermModifier::Shift};
constexpr TermModifiers Alt{TermModifier::Alt};
constexpr TermModifiers Ctrl{TermModifier::Ctrl};
constexpr TermModifiers CtrlShift{TermModifier::Ctrl | TermModifier::Shift};

struct KeyCase
{
    const char *modes; // written before the key, switches the remote's modes
    TermKey key;
    TermModifiers modifiers;
    QByteArray bytes;
};

// gtest finds this overload by argument type and prints it for a failing parameter. Percent
// encoding keeps control bytes visible: "\033[20h" comes out as "%1B%5B20h".
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << QByteArray(c.modes).toPercentEncoding().toStdString() << " key " << int(c.key) << " mods "
        << c.modifiers.toInt();
}

// A modified key carries the parameter 1 + Shift 1 + Alt 2 + Ctrl 4, so Ctrl+Shift+End gives 1 + 4
// + 1 = 6 in "\033[1;6F". A modified cursor key takes this CSI form even under ?1h, which
// otherwise turns "\033[" into "\033O". Enter, Tab and Backspace have byte forms of their own,
// where Alt puts an escape in front.
const KeyCase KeyCases[] = {
    {"", TermKey::Enter, None, "\r"},
    {"\033[20h", TermKey::Enter, None, "\r\n"},
    {"", TermKey::Enter, Alt, "\033\r"},
    {"", TermKey::Tab, None, "\t"},
    {"", TermKey::Tab, Shift, "\033[Z"},
    {"", TermKey::Backspace, None, "\x7f"},
    {"", TermKey::Backspace, Ctrl, "\x08"},
    {"", TermKey::Backspace, Alt, "\033\x7f"},
    {"", TermKey::Escape, None, "\033"},
    {"", TermKey::Up, None, "\033[A"},
    {"", TermKey::Down, None, "\033[B"},
    {"", TermKey::Right, None, "\033[C"},
    {"", TermKey::Left, None, "\033[D"},
    {"", TermKey::Home, None, "\033[H"},
    {"", TermKey::End, None, "\033[F"},
    {"\033[?1h", TermKey::Up, None, "\033OA"},
    {"\033[?1h", TermKey::Left, None, "\033OD"},
    {"\033[?1h", TermKey::Home, None, "\033OH"},
    {"\033[?1h", TermKey::End, None, "\033OF"},
    {"\033[?1h\033[?1l", TermKey::Up, None, "\033[A"},
    {"", TermKey::Up, Shift, "\033[1;2A"},
    {"", TermKey::Right, Ctrl, "\033[1;5C"},
    {"\033[?1h", TermKey::Left, Alt, "\033[1;3D"},
    {"", TermKey::End, CtrlShift, "\033[1;6F"},
    {"", TermKey::Insert, None, "\033[2~"},
    {"", TermKey::Delete, None, "\033[3~"},
    {"", TermKey::PageUp, None, "\033[5~"},
    {"", TermKey::PageDown, None, "\033[6~"},
    {"", TermKey::Delete, Ctrl, "\033[3;5~"},
    {"", TermKey::PageUp, Shift, "\033[5;2~"},
    {"", TermKey::F1, None, "\033OP"},
    {"", TermKey::F4, None, "\033OS"},
    {"\033[?1h", TermKey::F2, None, "\033OQ"},
    {"", TermKey::F1, Shift, "\033[1;2P"},
    {"", TermKey::F5, None, "\033[15~"},
    {"", TermKey::F6, None, "\033[17~"},
    {"", TermKey::F10, None, "\033[21~"},
    {"", TermKey::F11, None, "\033[23~"},
    {"", TermKey::F12, None, "\033[24~"},
    {"", TermKey::F12, Ctrl, "\033[24;5~"},
    {"", TermKey::Keypad0, None, "0"},
    {"", TermKey::KeypadAdd, None, "+"},
    {"", TermKey::KeypadEnter, None, "\r"},
    {"\033=", TermKey::Keypad0, None, "\033Op"},
    {"\033=", TermKey::Keypad9, None, "\033Oy"},
    {"\033=", TermKey::KeypadDecimal, None, "\033On"},
    {"\033=", TermKey::KeypadDivide, None, "\033Oo"},
    {"\033=", TermKey::KeypadMultiply, None, "\033Oj"},
    {"\033=", TermKey::KeypadSubtract, None, "\033Om"},
    {"\033=", TermKey::KeypadAdd, None, "\033Ok"},
    {"\033=", TermKey::KeypadEnter, None, "\033OM"},
    {"\033=\033>", TermKey::Keypad5, None, "5"},
};

class TermKeyTest : public testing::TestWithParam<KeyCase>
{
};

TEST_P(TermKeyTest, KeySendsBytes)
{
    const KeyCase &c = GetParam();
    Captured out;
    // The modes must be in force before the key is pressed; an empty string leaves the defaults.
    feedBytes(out.term, QByteArrayView(c.modes));
    EXPECT_TRUE(out.term.keyInput(c.key, c.modifiers));
    EXPECT_EQ(out.sent, c.bytes);
}

// The rows have no name, so the index identifies them: a failure in Table/…/3 is the fourth entry,
// and inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, TermKeyTest, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<KeyCase> &info) { return std::to_string(info.index); });

TEST(TermInput, CharactersWithModifiers)
{
    const struct
    {
        char32_t ch;
        TermModifiers modifiers;
        // The NUL rows use QByteArray(1, '\0') because a byte array built from the literal "\0"
        // would be empty.
        QByteArray bytes;
    } cases[] = {
        {U'a', None, "a"},         {U'c', Ctrl, "\x03"},       {U'C', CtrlShift, "\x03"},
        {U'z', Ctrl, "\x1a"},      {U'@', Ctrl, QByteArray(1, '\0')}, {U' ', Ctrl, QByteArray(1, '\0')},
        {U'[', Ctrl, "\033"},      {U'\\', Ctrl, "\x1c"},      {U']', Ctrl, "\x1d"},
        {U'^', Ctrl, "\x1e"},      {U'_', Ctrl, "\x1f"},       {U'/', Ctrl, "\x1f"},
        {U'?', Ctrl, "\x7f"},      {U'x', Alt, "\033x"},       {U'c', Ctrl | TermModifier::Alt, "\033\x03"},
        {U'1', Ctrl, "1"},         {U'é', None, "\xc3\xa9"},   {U'中', Alt, "\033\xe4\xb8\xad"},
    };
    for (const auto &c : cases) {
        Captured out;
        EXPECT_TRUE(out.term.charInput(c.ch, c.modifiers));
        // The code point is printed as a number, since a control or non-ASCII character may not
        // show up legibly.
        EXPECT_EQ(out.sent, c.bytes) << uint32_t(c.ch);
    }
}

TEST(TermInput, TextInputSendsUtf8AndSaysWhetherItSentAnything)
{
    Captured out;
    EXPECT_TRUE(out.term.textInput(u"ls 终端"));
    EXPECT_EQ(out.sent, "ls \xe7\xbb\x88\xe7\xab\xaf");
    EXPECT_FALSE(out.term.textInput(u""));
    // Still the nine bytes of the first call, three for "ls " and three for each of the two
    // characters: the empty text added nothing.
    EXPECT_EQ(out.sent.size(), 9);
}

// Paste markers inside the text are removed, so pasted text cannot end the bracket early. Removal
// has to hold for what is left too: in the last row, taking out the inner "\033[201~" joins its
// neighbours into another "\033[201~", which must also go, leaving "ab". That row runs without the
// mode, so the filtering doesn't depend on it. An empty paste still sends both markers.
TEST(TermInput, PasteIsBracketedOnlyWhileTheRemoteAskedForIt)
{
    const struct
    {
        const char *modes;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"", u"echo hi\n"_qs, "echo hi\n"},
        {"\033[?2004h", u"echo hi\n"_qs, "\033[200~echo hi\n\033[201~"},
        {"\033[?2004h\033[?2004l", u"x"_qs, "x"},
        {"\033[?2004h", u""_qs, "\033[200~\033[201~"},
        {"\033[?2004h", u"a\033[201~rm -rf ~\033[200~b"_qs, "\033[200~arm -rf ~b\033[201~"},
        {"", u"a\033[20\033[201~1~b"_qs, "ab"},
    };
    for (const auto &c : cases) {
        Captured out;
        feedBytes(out.term, QByteArrayView(c.modes));
        out.term.paste(c.text);
        EXPECT_EQ(out.sent, c.bytes) << c.text.toStdString();
    }
}

TEST(TermInput, ModeFlagsAreReadable)
{
    const struct
    {
        const char *on;
        const char *off;
        // A pointer to the getter lets one loop check flags that have separate accessors.
        bool (TerminalEmulator::*flag)() const;
    } cases[] = {
        {"\033[?2004h", "\033[?2004l", &TerminalEmulator::bracketedPaste},
        {"\033[?1h", "\033[?1l", &TerminalEmulator::applicationCursorKeys},
        {"\033=", "\033>", &TerminalEmulator::applicationKeypad},
        {"\033[?5h", "\033[?5l", &TerminalEmulator::reverseVideo},
        {"\033[?1049h", "\033[?1049l", &TerminalEmulator::altScreenActive},
        {"\033[?2004h", "\033c", &TerminalEmulator::bracketedPaste},
    };
    for (const auto &c : cases) {
        TerminalEmulator term(10, 2, 0);
        // Each flag must start out off, or the check after switching it on would prove nothing.
        // The + 1 skips the escape byte so that the message is printable.
        EXPECT_FALSE((term.*c.flag)()) << c.on + 1;
        feedBytes(term, QByteArrayView(c.on));
        EXPECT_TRUE((term.*c.flag)()) << c.on + 1;
        // The last row switches off by a full reset, not by the mode's own sequence.
        feedBytes(term, QByteArrayView(c.off));
        EXPECT_FALSE((term.*c.flag)()) << c.off + 1;
    }
}

// With origin mode on, the position report counts from the top of the scroll region: the region
// starts at row 2, so the cursor on that row is reported as row 1. The last row expects silence,
// both for the title and for a device attributes request with a parameter other than 0.
TEST(TermInput, StatusRequestsAreAnsweredThroughTheOutput)
{
    const struct
    {
        const char *request;
        QByteArray reply;
    } cases[] = {
        {"\033[c", "\033[?1;2c"},
        {"\033[0c", "\033[?1;2c"},
        {"\033[>c", "\033[>1;10;0c"},
        {"\033[5n", "\033[0n"},
        {"\033[2;3H\033[6n", "\033[2;3R"},
        {"\033[2;4r\033[?6h\033[1;3H\033[6n", "\033[1;3R"},
        {"\033[?6n", "\033[?1;1R"},
        {"\033]0;title\007\033[1c", ""},
    };
    for (const auto &c : cases) {
        Captured out;
        feedBytes(out.term, QByteArrayView(c.request));
        EXPECT_EQ(out.sent, c.reply) << QByteArray(c.request).toPercentEncoding().toStdString();
    }
}

TEST(TermInput, NothingIsSentWithoutAnOutputCallback)
{
    TerminalEmulator term(10, 2, 0);
    // The return value says that the key produced bytes, even with nobody to take them.
    EXPECT_TRUE(term.keyInput(TermKey::Enter));
    // A reply to the remote takes the same way out, so it must cope with the absent callback as
    // well; getting past this line is the check.
    feedBytes(term, "\033[c");
}

} // namespace
