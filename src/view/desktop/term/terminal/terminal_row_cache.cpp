/*
 * Paints terminal rows into pixmaps once and returns the stored image until its line is forgotten.
 */
#include "view/desktop/term/terminal/terminal_row_cache.h"

#include "core/term/terminal_emulator.h"
#include "view/desktop/term/terminal/cell_metrics.h"
#include "view/desktop/term/terminal/terminal_row_painter.h"

#include <QPainter>

const QPixmap &TerminalRowCache::row(const TerminalEmulator &term, const CellMetrics &metrics, TerminalGlyphCache &glyphs,
                                     int bufferRow, qreal pixelRatio)
{
    // Keyed by absolute line, so scrolling keeps images valid: row 5 after 200 dropped lines is
    // 205, and still 205 as row 2 after 203.
    const uint64_t line = term.droppedLines() + uint64_t(bufferRow);
    auto found = m_rows.find(line);
    // Metrics and pixel ratio are not in the key; when they change, old images must be forgotten
    // first.
    if (found != m_rows.end())
        return *found;
    QPixmap image(QSize(term.cols() * metrics.width(), metrics.height()) * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TerminalRowPainter(term, metrics, glyphs).paintRow(painter, bufferRow);
    painter.end();
    ++m_laidOut;
    return *m_rows.insert(line, std::move(image));
}

void TerminalRowCache::forgetRange(uint64_t first, uint64_t last)
{
    m_rows.removeIf([first, last](const auto &entry) { return entry.key() >= first && entry.key() < last; });
}

// Exclusive end too; an empty range clears the cache.
void TerminalRowCache::keepOnly(uint64_t first, uint64_t last)
{
    m_rows.removeIf([first, last](const auto &entry) { return entry.key() < first || entry.key() >= last; });
}
