#pragma once

#include "view/terminal/terminal_text_style.h"

#include <QFont>

// The fonts of a text style and the size of one cell: as wide as the first family's advance,
// rounded to whole pixels, and as high as the style's line height.
class CellMetrics
{
public:
    explicit CellMetrics(const TerminalTextStyle &style = {});

    int width() const { return m_width; }
    int height() const { return m_height; }
    // From the cell's top to the text's baseline: the text is centred in the line height.
    int baseline() const { return m_baseline; }
    const QFont &font(bool bold, bool italic) const { return m_fonts[(bold ? 1 : 0) + (italic ? 2 : 0)]; }

private:
    QFont m_fonts[4];
    int m_width = 1;
    int m_height = 1;
    int m_baseline = 0;
};
