#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the hint box goes next to the caret and how tall it is: below and right of the caret,
// kept inside the view, above the caret line when there is no room below.
class HintBoxPlacement
{
public:
    static constexpr int kWidth = 280;
    static constexpr int kRowPitch = 54;
    static constexpr int kMaxHeight = 4 * kRowPitch;
    static constexpr int kMargin = 12;

    // One row's height at least, four rows' at most.
    static int height(int rows);
    // Top-left corner of the box in view coordinates.
    static QPoint place(const QRect &caret, const QSize &view, int rows);
};
