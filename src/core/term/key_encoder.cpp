/*
 * Turns keys and typed characters into the bytes a terminal program reads. key() settles Enter,
 * Tab, Backspace and Escape itself and looks the others up in the keypad or editing table;
 * character() handles typed text. The modes are held by reference and read at each call, so a mode
 * change applies from the next key on.
 */
#include "core/term/key_encoder.h"

#include "core/term/term_modes.h"

#include <QString>

namespace {

constexpr char Esc = '\033';

// Keys sent as CSI n ~ ("tilde") or as a final letter after CSI or SS3.
struct EditingKey
{
    TermKey key;
    int number;   // CSI number ~, 0 for letter keys
    char letter;  // final letter, 0 for tilde keys
    bool cursorMode; // letter key that follows DECCKM (else always SS3 when unmodified)
};

constexpr EditingKey EditingKeys[] = {
    {TermKey::Up, 0, 'A', true},       {TermKey::Down, 0, 'B', true},     {TermKey::Right, 0, 'C', true},
    {TermKey::Left, 0, 'D', true},     {TermKey::Home, 0, 'H', true},     {TermKey::End, 0, 'F', true},
    {TermKey::F1, 0, 'P', false},      {TermKey::F2, 0, 'Q', false},      {TermKey::F3, 0, 'R', false},
    {TermKey::F4, 0, 'S', false},      {TermKey::Insert, 2, 0, false},    {TermKey::Delete, 3, 0, false},
    {TermKey::PageUp, 5, 0, false},    {TermKey::PageDown, 6, 0, false},  {TermKey::F5, 15, 0, false},
    {TermKey::F6, 17, 0, false},       {TermKey::F7, 18, 0, false},       {TermKey::F8, 19, 0, false},
    {TermKey::F9, 20, 0, false},       {TermKey::F10, 21, 0, false},      {TermKey::F11, 23, 0, false},
    {TermKey::F12, 24, 0, false},
};

// Keypad keys: the character in numeric mode, the SS3 letter in application mode.
struct KeypadKey
{
    TermKey key;
    char numeric;
    char application;
};

constexpr KeypadKey KeypadKeys[] = {
    {TermKey::Keypad0, '0', 'p'},        {TermKey::Keypad1, '1', 'q'},        {TermKey::Keypad2, '2', 'r'},
    {TermKey::Keypad3, '3', 's'},        {TermKey::Keypad4, '4', 't'},        {TermKey::Keypad5, '5', 'u'},
    {TermKey::Keypad6, '6', 'v'},        {TermKey::Keypad7, '7', 'w'},        {TermKey::Keypad8, '8', 'x'},
    {TermKey::Keypad9, '9', 'y'},        {TermKey::KeypadDecimal, '.', 'n'},  {TermKey::KeypadDivide, '/', 'o'},
    {TermKey::KeypadMultiply, '*', 'j'}, {TermKey::KeypadSubtract, '-', 'm'}, {TermKey::KeypadAdd, '+', 'k'},
    {TermKey::KeypadEnter, '\r', 'M'},
};

// The control character Ctrl gives a typed character, or -1 when it gives none.
int controlOf(char32_t ch)
{
    // Letters keep their low five bits, so 'c' (0x63) and 'C' (0x43) both give 0x03.
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
        return int(ch & 0x1F);
    // The digits 2 to 8 are a second way to the codes that no letter gives: Ctrl+3 sends 0x1B,
    // just like Ctrl+[.
    switch (ch) {
    case '@': case ' ': case '2': return 0x00;
    case '[': case '3': return 0x1B;
    case '\\': case '4': return 0x1C;
    case ']': case '5': return 0x1D;
    case '^': case '~': case '6': return 0x1E;
    case '_': case '/': case '7': return 0x1F;
    case '?': case '8': return 0x7F;
    default: return -1;
    }
}

QByteArray withAlt(QByteArray bytes, TermModifiers modifiers)
{
    // Alt is sent as an ESC prefix, so Alt+x becomes the two bytes 1B 78.
    return modifiers & TermModifier::Alt ? Esc + bytes : bytes;
}

} // namespace

QByteArray KeyEncoder::key(TermKey key, TermModifiers modifiers) const
{
    switch (key) {
    case TermKey::Enter:
        return withAlt(m_modes.newlineMode ? "\r\n" : "\r", modifiers);
    case TermKey::Tab:
        if (modifiers & TermModifier::Shift)
            return "\033[Z";
        return withAlt("\t", modifiers);
    case TermKey::Backspace:
        return withAlt(modifiers & TermModifier::Ctrl ? "\x08" : "\x7F", modifiers);
    case TermKey::Escape:
        return withAlt("\033", modifiers);
    default:
        break;
    }
    // Relies on the order of TermKey: a value from Keypad0 on is looked up in the keypad table
    // only.
    if (key >= TermKey::Keypad0)
        return keypad(key, modifiers);
    return editingKey(key, modifiers);
}

QByteArray KeyEncoder::editingKey(TermKey key, TermModifiers modifiers) const
{
    for (const EditingKey &entry : EditingKeys) {
        if (entry.key != key)
            continue;
        // The modifier parameter is the flag value plus one, so flags of 4 turn Delete into ESC [
        // 3 ; 5 ~. Without modifiers it is left out.
        const QByteArray modifier = modifiers ? ';' + QByteArray::number(1 + int(modifiers)) : QByteArray();
        if (entry.number)
            return "\033[" + QByteArray::number(entry.number) + modifier + '~';
        // A modified letter key uses CSI whatever the cursor mode, with a 1 to hold the first
        // parameter's place: Up with flags of 4 is ESC [ 1 ; 5 A.
        if (modifiers)
            return "\033[1" + modifier + entry.letter;
        // F1 to F4 use SS3 in both modes; the arrows, Home and End use it only in application
        // cursor mode.
        const bool ss3 = !entry.cursorMode || m_modes.applicationCursor;
        return QByteArray(ss3 ? "\033O" : "\033[") + entry.letter;
    }
    return {};
}

QByteArray KeyEncoder::keypad(TermKey key, TermModifiers modifiers) const
{
    for (const KeypadKey &entry : KeypadKeys) {
        if (entry.key != key)
            continue;
        // Application mode sends the same sequence whatever the modifiers.
        if (m_modes.applicationKeypad)
            return QByteArray("\033O") + entry.application;
        // Goes back through key() so that the keypad's Enter follows newline mode like the main
        // one.
        if (key == TermKey::KeypadEnter)
            return this->key(TermKey::Enter, modifiers);
        return withAlt(QByteArray(1, entry.numeric), modifiers);
    }
    return {};
}

QByteArray KeyEncoder::character(char32_t ch, TermModifiers modifiers) const
{
    // A character without a control code falls through and is sent as text, so Ctrl+1 sends '1'.
    if (modifiers & TermModifier::Ctrl) {
        const int control = controlOf(ch);
        if (control >= 0)
            return withAlt(QByteArray(1, char(control)), modifiers);
    }
    const QByteArray text = QString::fromUcs4(&ch, 1).toUtf8();
    return withAlt(text, modifiers);
}
