#include "core/logic/term/key_label.h"

#include <QHash>

#include <algorithm>

namespace {

struct NamedKey
{
    int key;
    const char *label;
};

// Keys that type no character. Shift+Tab arrives as Backtab and is still the Tab key; the main
// Enter is Return, while Qt's Enter is the keypad's.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Tab"},
    {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "Numpad Enter"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Page Up"},
    {Qt::Key_PageDown, "Page Down"},
    {Qt::Key_Up, "Arrow Up"},
    {Qt::Key_Down, "Arrow Down"},
    {Qt::Key_Left, "Arrow Left"},
    {Qt::Key_Right, "Arrow Right"},
    {Qt::Key_Clear, "Clear"},
    {Qt::Key_CapsLock, "Caps Lock"},
    {Qt::Key_NumLock, "Num Lock"},
    {Qt::Key_ScrollLock, "Scroll Lock"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "Print Screen"},
    {Qt::Key_Menu, "Context Menu"},
    // Qt does not tell the left modifier key from the right one.
    {Qt::Key_Control, "Control Left"},
    {Qt::Key_Shift, "Shift Left"},
    {Qt::Key_Alt, "Alt Left"},
    {Qt::Key_AltGr, "Alt Right"},
    {Qt::Key_Meta, "Meta Left"},
};

// Keys of the numeric keypad that type a character; with Num Lock off they arrive as the
// navigation keys above.
constexpr NamedKey kKeypadKeys[] = {
    {Qt::Key_0, "Numpad 0"},
    {Qt::Key_1, "Numpad 1"},
    {Qt::Key_2, "Numpad 2"},
    {Qt::Key_3, "Numpad 3"},
    {Qt::Key_4, "Numpad 4"},
    {Qt::Key_5, "Numpad 5"},
    {Qt::Key_6, "Numpad 6"},
    {Qt::Key_7, "Numpad 7"},
    {Qt::Key_8, "Numpad 8"},
    {Qt::Key_9, "Numpad 9"},
    {Qt::Key_Plus, "Numpad Add"},
    {Qt::Key_Minus, "Numpad Subtract"},
    {Qt::Key_Asterisk, "Numpad Multiply"},
    {Qt::Key_Slash, "Numpad Divide"},
    {Qt::Key_Period, "Numpad Decimal"},
    {Qt::Key_Comma, "Numpad Decimal"},
    {Qt::Key_Equal, "Numpad Equal"},
};

constexpr int kFirstFunctionKey = 1;
constexpr int kLastFunctionKey = 24;

template <std::size_t N>
QHash<int, QString> tableOf(const NamedKey (&rows)[N])
{
    QHash<int, QString> table;
    for (const NamedKey &row : rows)
        table.insert(row.key, QString::fromLatin1(row.label));
    return table;
}

const QHash<int, QString> &namedKeys()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> keys = tableOf(kNamedKeys);
        for (int n = kFirstFunctionKey; n <= kLastFunctionKey; ++n)
            keys.insert(Qt::Key_F1 + n - 1, QStringLiteral("F%1").arg(n));
        return keys;
    }();
    return table;
}

const QHash<int, QString> &keypadKeys()
{
    static const QHash<int, QString> table = tableOf(kKeypadKeys);
    return table;
}

// Qt gives a character key the code point of its upper-case character; keys of its own
// start at Qt::Key_Escape.
bool typesCharacter(int key)
{
    return key >= Qt::Key_Space && key < Qt::Key_Escape;
}

bool isPrintable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

QString KeyLabel::of(const KeyPress &press)
{
    if (press.modifiers.testFlag(Qt::KeypadModifier)) {
        const auto keypad = keypadKeys().constFind(press.key);
        if (keypad != keypadKeys().cend())
            return *keypad;
    }
    const auto named = namedKeys().constFind(press.key);
    if (named != namedKeys().cend())
        return *named;
    if (typesCharacter(press.key)) {
        const char32_t character = char32_t(press.key);
        return QString::fromUcs4(&character, 1).toUpper();
    }
    // A key Qt has no code for still names itself by what it types.
    if (press.key == Qt::Key_unknown || press.key == 0)
        return isPrintable(press.text) ? press.text.toUpper() : QString();
    return {};
}
