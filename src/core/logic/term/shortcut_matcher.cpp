/*
 * Turns a key press into its label once, then walks the bindings for the first with that label and
 * the same modifiers.
 */
#include "core/logic/term/shortcut_matcher.h"

#include "core/logic/term/key_label.h"

namespace {

bool modifiersMatch(const ShortcutModel &binding, Qt::KeyboardModifiers held)
{
    // Compared for equality in both directions: with Ctrl and Shift held, a binding for Ctrl alone
    // does not match.
    return binding.isCtrlEnabled == held.testFlag(Qt::ControlModifier)
        && binding.isShiftEnabled == held.testFlag(Qt::ShiftModifier)
        && binding.isAltEnabled == held.testFlag(Qt::AltModifier);
}

// Backtab is Tab with Shift held, whether or not the platform also reports the Shift.
Qt::KeyboardModifiers heldModifiers(const KeyPress &press)
{
    return press.key == Qt::Key_Backtab ? press.modifiers | Qt::ShiftModifier : press.modifiers;
}

} // namespace

std::optional<ShortcutModel> ShortcutMatcher::isShortcutPressed(const KeyPress &press, const QList<ShortcutModel> &list)
{
    const QString label = KeyLabel::of(press);
    // Without this, a key that has no label would equal a binding whose targetKey is empty.
    if (label.isEmpty())
        return std::nullopt;
    const Qt::KeyboardModifiers held = heldModifiers(press);
    for (const ShortcutModel &binding : list) {
        if (binding.targetKey.compare(label, Qt::CaseInsensitive) == 0 && modifiersMatch(binding, held))
            return binding;
    }
    return std::nullopt;
}
