/*
 * Places the hint box from the caret, view size and row count; the box's height decides whether it
 * flips above the caret.
 */
#include "core/logic/hint/hint_box_placement.h"

#include <QtGlobal>

namespace {

constexpr int kRightOfCaret = 30;
constexpr int kBelowCaret = 35;
constexpr int kAboveCaretGap = 8;
constexpr int kAboveCaretOverlap = 2;

} // namespace

int HintBoxPlacement::height(int rows)
{
    return qBound(kRowPitch, rows * kRowPitch, kMaxHeight);
}

QPoint HintBoxPlacement::place(const QRect &caret, const QSize &view, int rows)
{
    const int h = height(rows);
    int x = caret.left() + kRightOfCaret;
    if (x + kWidth > view.width())
        x = view.width() - kWidth - kMargin;
    x = qMax(x, kMargin);
    int y = caret.top() + kBelowCaret;
    // Two rows are 108 high: in a 400-high view a caret top of 350 gives 385, which overflows, so
    // y becomes 350 - 108 + 2 = 244.
    if (y + h > view.height())
        y = caret.top() - h - kAboveCaretGap >= 0 ? caret.top() - h + kAboveCaretOverlap : view.height() - h - kMargin;
    return {x, y};
}
