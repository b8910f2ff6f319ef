#include "core/logic/term/key_label.h"

#include <gtest/gtest.h>

namespace {

struct LabelCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
    const char *label;
};

} // namespace

TEST(KeyLabelTest, LabelsNameTheLogicalKey)
{
    const Qt::KeyboardModifiers none;
    const LabelCase cases[] = {
        {Qt::Key_A, none, "a", "A"},
        // Ctrl turns the text into a control character; the label stays the letter.
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "\x03", "C"},
        {Qt::Key_7, none, "7", "7"},
        {Qt::Key_Equal, Qt::ControlModifier, "=", "="},
        {Qt::Key_Minus, none, "-", "-"},
        {Qt::Key_Slash, none, "/", "/"},
        {Qt::Key_Space, none, " ", " "},
        {0x0416, none, "ж", "Ж"},
        {Qt::Key_Tab, none, "\t", "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", "Tab"},
        {Qt::Key_Return, none, "\r", "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "Numpad Enter"},
        {Qt::Key_Escape, none, "\x1b", "Escape"},
        {Qt::Key_Backspace, none, "", "Backspace"},
        {Qt::Key_PageUp, none, "", "Page Up"},
        {Qt::Key_PageDown, none, "", "Page Down"},
        {Qt::Key_Up, none, "", "Arrow Up"},
        {Qt::Key_Right, none, "", "Arrow Right"},
        {Qt::Key_F1, none, "", "F1"},
        {Qt::Key_F24, Qt::ShiftModifier, "", "F24"},
        {Qt::Key_CapsLock, none, "", "Caps Lock"},
        {Qt::Key_Control, Qt::ControlModifier, "", "Control Left"},
        {Qt::Key_0, Qt::KeypadModifier, "0", "Numpad 0"},
        {Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier, "-", "Numpad Subtract"},
        // Num Lock off: the keypad's 7 is Home.
        {Qt::Key_Home, Qt::KeypadModifier, "", "Home"},
        {Qt::Key_unknown, none, "é", "É"},
        {Qt::Key_unknown, none, "\x01", ""},
        {Qt::Key_Dead_Acute, none, "", ""},
        {Qt::Key_VolumeUp, none, "", ""},
    };
    for (const LabelCase &c : cases) {
        const KeyPress press{c.key, c.modifiers, QString::fromUtf8(c.text)};
        EXPECT_EQ(KeyLabel::of(press), QString::fromUtf8(c.label)) << "key 0x" << std::hex << c.key;
    }
}
