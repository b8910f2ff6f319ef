/*
 * Derives whole-pixel cell sizes, the baseline and four font variants from one base font.
 */
#include "view/terminal/cell_metrics.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

QFont styledFont(const TerminalTextStyle &style)
{
    QStringList families = style.fallbacks;
    if (!style.family.isEmpty())
        families.prepend(style.family);
    QFont font;
    font.setFamilies(families);
    // Qt rejects pixel sizes of 0 or less, hence the minimum of 1.
    font.setPixelSize(std::max(1, qRound(style.size)));
    font.setStyleHint(QFont::Monospace);
    // Kerning would move glyphs away from their cells.
    font.setKerning(false);
    return font;
}

} // namespace

CellMetrics::CellMetrics(const TerminalTextStyle &style)
{
    const QFont base = styledFont(style);
    const QFontMetricsF metrics(base);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    m_width = std::max(1, qRound(advance));
    // Rounded up: size 14 at line height 1.2 is 16.8, so 17 pixels.
    m_height = std::max(1, int(std::ceil(style.size * style.lineHeight)));
    m_baseline = qRound((m_height - metrics.height()) / 2 + metrics.ascent());
    // Bit 1 is bold and bit 2 italic, the index font() computes.
    for (int i = 0; i < 4; ++i) {
        QFont font = base;
        font.setBold(i & 1);
        font.setItalic(i & 2);
        m_fonts[i] = font;
    }
}
