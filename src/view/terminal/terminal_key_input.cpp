/*
 * Turns Qt key events into calls on the terminal emulator. An event is first looked up as a named
 * key, with the keypad table tried before the general one; failing that, a Ctrl or Alt combination
 * is reduced to one character. Modifiers are worked out once and go along with either kind. A
 * false result means that nothing was passed to the terminal and the caller has to deal with the
 * text itself.
 */
#include "view/terminal/terminal_key_input.h"

#include "core/term/terminal_emulator.h"

#include <QKeyEvent>

#include <utility>

namespace {

// Backtab is what Qt reports for Shift+Tab; it maps to Tab here and modifiersOf adds the Shift.
constexpr std::pair<int, TermKey> kKeys[] = {
    {Qt::Key_Return, TermKey::Enter},       {Qt::Key_Enter, TermKey::Enter},       {Qt::Key_Tab, TermKey::Tab},
    {Qt::Key_Backtab, TermKey::Tab},        {Qt::Key_Backspace, TermKey::Backspace}, {Qt::Key_Escape, TermKey::Escape},
    {Qt::Key_Up, TermKey::Up},              {Qt::Key_Down, TermKey::Down},         {Qt::Key_Left, TermKey::Left},
    {Qt::Key_Right, TermKey::Right},        {Qt::Key_Home, TermKey::Home},         {Qt::Key_End, TermKey::End},
    {Qt::Key_Insert, TermKey::Insert},      {Qt::Key_Delete, TermKey::Delete},     {Qt::Key_PageUp, TermKey::PageUp},
    {Qt::Key_PageDown, TermKey::PageDown},  {Qt::Key_F1, TermKey::F1},             {Qt::Key_F2, TermKey::F2},
    {Qt::Key_F3, TermKey::F3},              {Qt::Key_F4, TermKey::F4},             {Qt::Key_F5, TermKey::F5},
    {Qt::Key_F6, TermKey::F6},              {Qt::Key_F7, TermKey::F7},             {Qt::Key_F8, TermKey::F8},
    {Qt::Key_F9, TermKey::F9},              {Qt::Key_F10, TermKey::F10},           {Qt::Key_F11, TermKey::F11},
    {Qt::Key_F12, TermKey::F12},
};

// Consulted for events with the keypad modifier. Key_Enter stands in both tables, so the modifier
// decides between KeypadEnter and Enter.
constexpr std::pair<int, TermKey> kKeypadKeys[] = {
    {Qt::Key_0, TermKey::Keypad0},           {Qt::Key_1, TermKey::Keypad1},        {Qt::Key_2, TermKey::Keypad2},
    {Qt::Key_3, TermKey::Keypad3},           {Qt::Key_4, TermKey::Keypad4},        {Qt::Key_5, TermKey::Keypad5},
    {Qt::Key_6, TermKey::Keypad6},           {Qt::Key_7, TermKey::Keypad7},        {Qt::Key_8, TermKey::Keypad8},
    {Qt::Key_9, TermKey::Keypad9},           {Qt::Key_Period, TermKey::KeypadDecimal}, {Qt::Key_Slash, TermKey::KeypadDivide},
    {Qt::Key_Asterisk, TermKey::KeypadMultiply}, {Qt::Key_Minus, TermKey::KeypadSubtract}, {Qt::Key_Plus, TermKey::KeypadAdd},
    {Qt::Key_Enter, TermKey::KeypadEnter},
};

template <std::size_t N>
std::optional<TermKey> lookUp(const std::pair<int, TermKey> (&table)[N], int key)
{
    for (const auto &[qtKey, termKey] : table) {
        if (qtKey == key)
            return termKey;
    }
    return std::nullopt;
}

} // namespace

TermModifiers TerminalKeyInput::modifiersOf(const QKeyEvent &event)
{
    TermModifiers modifiers;
    const Qt::KeyboardModifiers held = event.modifiers();
    // Backtab counts as Shift even when the modifier is not set, or it could not be told from a
    // plain Tab.
    if (held & Qt::ShiftModifier || event.key() == Qt::Key_Backtab)
        modifiers |= TermModifier::Shift;
    if (held & Qt::AltModifier)
        modifiers |= TermModifier::Alt;
    if (held & Qt::ControlModifier)
        modifiers |= TermModifier::Ctrl;
    return modifiers;
}

std::optional<TermKey> TerminalKeyInput::keyOf(const QKeyEvent &event)
{
    // A keypad key missing from the keypad table, such as Home with Num Lock off, falls through to
    // the general table.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (auto key = lookUp(kKeypadKeys, event.key()))
            return key;
    }
    return lookUp(kKeys, event.key());
}

// The character a Ctrl or Alt combination stands for: the typed text when it is printable (Alt+x,
// shifted keys), else the key's own character (Ctrl turns the text into a control code).
char32_t TerminalKeyInput::characterOf(const QKeyEvent &event)
{
    const QString text = event.text();
    // One UTF-16 unit is required, so empty text and surrogate pairs go on to the key code.
    if (text.size() == 1 && text[0].isPrint())
        return text[0].unicode();
    const int key = event.key();
    // Letter key codes are upper case: Ctrl+C has the text 0x03, which is not printable, so key
    // 0x43 is taken and gives 'c'. Codes outside printable ASCII, such as a modifier key pressed
    // alone, give 0.
    if (key >= 0x20 && key < 0x7F)
        return QChar(key).toLower().unicode();
    return 0;
}

bool TerminalKeyInput::send(TerminalEmulator &term, const QKeyEvent &event)
{
    const TermModifiers modifiers = modifiersOf(event);
    if (const auto key = keyOf(event)) {
        term.keyInput(*key, modifiers);
        return true;
    }
    // Shift alone does not count: shifted text is plain typed text and stays with the caller.
    if (!(modifiers & (TermModifier::Ctrl | TermModifier::Alt)))
        return false;
    const char32_t ch = characterOf(event);
    if (ch == 0)
        return false;
    term.charInput(ch, modifiers);
    return true;
}
