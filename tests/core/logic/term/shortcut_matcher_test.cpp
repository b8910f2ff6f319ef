#include "core/logic/term/shortcut_matcher.h"

#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifiers kNone;
constexpr Qt::KeyboardModifiers kCtrl{Qt::ControlModifier};
constexpr Qt::KeyboardModifiers kShift{Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers kAlt{Qt::AltModifier};
constexpr Qt::KeyboardModifiers kKeypad{Qt::KeypadModifier};

struct MatchCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
    const char *action; // the matched binding's name; empty: none matches
};

ShortcutModel binding(const char *name, bool ctrl, bool shift, bool alt, const char *key)
{
    ShortcutModel made;
    made.name = QString::fromLatin1(name);
    made.isCtrlEnabled = ctrl;
    made.isShiftEnabled = shift;
    made.isAltEnabled = alt;
    made.targetKey = QString::fromLatin1(key);
    return made;
}

void expectMatches(const QList<ShortcutModel> &list, std::initializer_list<MatchCase> cases)
{
    for (const MatchCase &c : cases) {
        const KeyPress press{c.key, c.modifiers, QString::fromUtf8(c.text)};
        const std::optional<ShortcutModel> found = ShortcutMatcher::isShortcutPressed(press, list);
        EXPECT_EQ(found ? found->name.toStdString() : std::string(), c.action)
            << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt();
    }
}

} // namespace

TEST(ShortcutMatcherTest, DefaultsNeedExactlyTheirModifiers)
{
    expectMatches(ShortcutModel::defaults(), {
        {Qt::Key_C, kCtrl | kShift, "\x03", "copy"},
        {Qt::Key_C, kCtrl, "\x03", ""},
        {Qt::Key_C, kCtrl | kShift | kAlt, "", ""},
        {Qt::Key_V, kCtrl | kShift, "\x16", "paste"},
        {Qt::Key_F1, kCtrl, "", "open_help"},
        {Qt::Key_F1, kNone, "", ""},
        // The stored "TAB" is the Tab key's label in another case.
        {Qt::Key_Tab, kAlt, "\t", "next_term"},
        {Qt::Key_Backtab, kAlt | kShift, "", ""},
        {Qt::Key_Q, kAlt, "q", "previous_term"},
        {Qt::Key_Equal, kCtrl, "=", "font_add_term"},
        {Qt::Key_Minus, kCtrl, "-", "font_miniSh_term"},
        // The keypad's minus is a key of its own.
        {Qt::Key_Minus, kCtrl | kKeypad, "-", ""},
        // Meta is not looked at.
        {Qt::Key_R, kCtrl | Qt::MetaModifier, "\x12", "ai"},
        {Qt::Key_W, kCtrl, "\x17", "close_term"},
    });
}

TEST(ShortcutMatcherTest, ChangedBindings)
{
    const QList<ShortcutModel> list = {
        binding("back", false, true, false, "tab"),
        binding("main_enter", true, false, false, "Enter"),
        binding("keypad_enter", true, false, false, "numpad enter"),
        binding("first", false, false, true, "K"),
        binding("second", false, false, true, "K"),
        binding("unbound", false, false, false, ""),
        binding("lower_case", true, false, false, "f5"),
    };
    expectMatches(list, {
        // Shift+Tab arrives as Backtab.
        {Qt::Key_Backtab, kShift, "", "back"},
        {Qt::Key_Backtab, kNone, "", "back"},
        {Qt::Key_Tab, kNone, "\t", ""},
        {Qt::Key_Return, kCtrl, "\r", "main_enter"},
        {Qt::Key_Enter, kCtrl | kKeypad, "\r", "keypad_enter"},
        {Qt::Key_K, kAlt, "k", "first"},
        // A key without a label does not find a binding without a key.
        {Qt::Key_Dead_Grave, kNone, "", ""},
        {Qt::Key_F5, kCtrl, "", "lower_case"},
    });
}
