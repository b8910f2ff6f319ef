/*
 * Lays out terminal rows into transparent pixmaps and hands them out again until their line is
 * forgotten. A row is painted by TerminalRowPainter on a miss, and its answer about blinking is
 * kept beside the image, so a change of blink phase drops just the rows it affects.
 */
#include "view/terminal/terminal_row_cache.h"

#include "core/term/terminal_emulator.h"
#include "view/terminal/cell_metrics.h"
#include "view/terminal/terminal_row_painter.h"

#include <QPainter>

#include <algorithm>

const QPixmap &TerminalRowCache::row(const TerminalEmulator &term, const CellMetrics &metrics, TerminalGlyphCache &glyphs,
                                     int bufferRow, qreal pixelRatio)
{
    const uint64_t line = term.droppedLines() + uint64_t(bufferRow);
    auto found = m_rows.find(line);
    if (found != m_rows.end())
        return found->image;
    // The pixmap is sized in device pixels; with the ratio set before painting starts, the painter
    // still works in logical pixels.
    QPixmap image(QSize(term.cols() * metrics.width(), metrics.height()) * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool blinks = TerminalRowPainter(term, metrics, glyphs).paintRow(painter, bufferRow, m_blinkHidden);
    painter.end();
    ++m_laidOut;
    // The reference points into the hash, so use it before the next call that changes the cache.
    return m_rows.insert(line, Row{std::move(image), blinks})->image;
}

void TerminalRowCache::setBlinkHidden(bool hidden)
{
    if (hidden == m_blinkHidden)
        return;
    m_blinkHidden = hidden;
    m_rows.removeIf([](const auto &entry) { return entry.value().blinks; });
}

bool TerminalRowCache::hasBlinking() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.blinks; });
}

void TerminalRowCache::forgetRange(uint64_t first, uint64_t last)
{
    m_rows.removeIf([first, last](const auto &entry) { return entry.key() >= first && entry.key() < last; });
}

void TerminalRowCache::keepOnly(uint64_t first, uint64_t last)
{
    m_rows.removeIf([first, last](const auto &entry) { return entry.key() < first || entry.key() >= last; });
}
