/*
 * Paints a row in layers: cell backgrounds first, then decorations as the cells are walked, and
 * the glyphs collected into batches by font and colour at the end. A style is worked out per cell,
 * with inverse, faint and bright colours already settled in its foreground, so the later steps
 * need just a colour and a few attributes. Glyphs too wide for their cells skip the batches and
 * are drawn at once under their own transform.
 */
#include "view/terminal/terminal_row_painter.h"

#include "core/term/terminal_emulator.h"
#include "view/terminal/cell_metrics.h"
#include "view/terminal/terminal_glyph_cache.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Inverse and Faint are missing here because styleOf has already worked them into the colour.
constexpr uint16_t kDrawnAttrs = TermCell::Bold | TermCell::Italic | TermCell::UnderlineMask | TermCell::Strike;

// Halves the alpha, 255 becoming 127, so the text blends with whatever lies beneath it.
QRgb faded(QRgb argb)
{
    return qRgba(qRed(argb), qGreen(argb), qBlue(argb), qAlpha(argb) / 2);
}

} // namespace

// Bold text in one of the eight basic colours is drawn in its bright variant, as xterm does.
TerminalRowPainter::Style TerminalRowPainter::styleOf(const TermCell &cell) const
{
    // Bold with colour index 1 resolves index 9.
    const bool brightens = cell.has(TermCell::Bold) && cell.fg.kind() == TermColor::Kind::Indexed && cell.fg.index() < 8;
    QRgb fg = m_term.resolve(brightens ? TermColor::indexed(uint8_t(cell.fg.index() + 8)) : cell.fg, true);
    // Replaces the foreground, brightened or not. Faint comes after it so that it fades the colour
    // really drawn.
    if (cell.has(TermCell::Inverse))
        fg = m_term.resolve(cell.bg, false);
    if (cell.has(TermCell::Faint))
        fg = faded(fg);
    return {fg, uint16_t(cell.attrs & kDrawnAttrs)};
}

bool TerminalRowPainter::paintRow(QPainter &painter, int row, bool hideBlinking)
{
    // The row is read through this pointer as cols() adjacent cells.
    const TermCell *cells = &m_term.cell(row, 0);
    paintBackgrounds(painter, cells);
    Batches batches;
    bool blinking = false;
    for (int col = 0; col < m_term.cols(); ++col) {
        const TermCell &cell = cells[col];
        if (cell.isEmpty() || cell.isContinuation() || cell.has(TermCell::Invisible))
            continue;
        if (cell.has(TermCell::Blink)) {
            // Noted before the cell is skipped: a row in its hidden phase must still answer that
            // it blinks, or the blink clock would stop with the text gone.
            blinking = true;
            if (hideBlinking)
                continue;
        }
        const Style style = styleOf(cell);
        placeGlyph(painter, batches, cell, col, style);
        paintDecorations(painter, style, col, cell.width());
    }
    // Glyphs wait until here, so batched text lies over the underlines and strikes.
    flush(painter, batches);
    return blinking;
}

void TerminalRowPainter::paintBackgrounds(QPainter &painter, const TermCell *cells) const
{
    const int w = m_metrics.width();
    for (int col = 0; col < m_term.cols(); ++col) {
        const TermCell &cell = cells[col];
        const bool inverse = cell.has(TermCell::Inverse);
        // A continuation cell is covered by the fill of the wide cell before it. Inverse cells are
        // filled even with a default background, since they show the foreground colour.
        if (cell.isContinuation() || (cell.bg.isDefault() && !inverse))
            continue;
        const QRgb bg = inverse ? m_term.resolve(cell.fg, true) : m_term.resolve(cell.bg, false);
        painter.fillRect(col * w, 0, std::max(cell.width(), 1) * w, m_metrics.height(), QColor::fromRgba(bg));
    }
}

void TerminalRowPainter::placeGlyph(QPainter &painter, Batches &batches, const TermCell &cell, int col, const Style &style)
{
    // Bold and italic together give 1 + 2 = 3.
    const int variant = (style.attrs & TermCell::Bold ? 1 : 0) + (style.attrs & TermCell::Italic ? 2 : 0);
    const TerminalGlyphCache::Glyph &glyph = m_glyphs.glyph(m_term.cellChars(cell), variant);
    const qreal box = cell.width() * m_metrics.width();
    // A fallback glyph is rarely as wide as its cells: a narrower one is centred, a wider one
    // (a full-width box-drawing line) squeezed on its own, so it never spills into the next cell.
    if (glyph.advance > box + 0.5) {
        Batches alone;
        painter.save();
        // Moving the origin to the cell before scaling squeezes towards the cell's left edge: an
        // advance of 16 in a box of 10 is scaled by 0.625, and the baseline stays where it was.
        painter.translate(col * m_metrics.width(), m_metrics.baseline());
        painter.scale(box / glyph.advance, 1);
        for (const TerminalGlyphCache::Piece &piece : glyph.pieces)
            alone.append({piece.font, style.fg, {piece.index}, {piece.offset}});
        flush(painter, alone);
        painter.restore();
        return;
    }
    // An advance of 16 in a box of 20 starts 2 pixels in. The lower bound of 0 keeps a glyph
    // within the half-pixel tolerance from starting left of its cell.
    const QPointF pen(col * m_metrics.width() + std::max(0.0, (box - glyph.advance) / 2), m_metrics.baseline());
    for (const TerminalGlyphCache::Piece &piece : glyph.pieces) {
        auto batch = std::find_if(batches.begin(), batches.end(),
                                  [&](const Batch &b) { return b.font == piece.font && b.color == style.fg; });
        if (batch == batches.end()) {
            batches.append({piece.font, style.fg, {}, {}});
            // Taken afresh because append may have moved the batches to new storage.
            batch = batches.end() - 1;
        }
        batch->indexes.append(piece.index);
        batch->positions.append(pen + piece.offset);
    }
}

// Positions already include the cell and baseline, so the runs are drawn from the origin; indexes
// and positions of a batch must stay equally long.
void TerminalRowPainter::flush(QPainter &painter, const Batches &batches) const
{
    for (const Batch &batch : batches) {
        QGlyphRun run;
        run.setRawFont(m_glyphs.font(batch.font));
        run.setGlyphIndexes(batch.indexes);
        run.setPositions(batch.positions);
        painter.setPen(QColor::fromRgba(batch.color));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

void TerminalRowPainter::paintCharacter(QPainter &painter, int row, int col, QColor color)
{
    const TermCell &cell = m_term.cell(row, col);
    if (cell.isEmpty() || cell.isContinuation())
        return;
    // The given colour replaces the cell's own, so inverse, faint and bright play no part, and
    // decorations are not drawn.
    const Style style{color.rgba(), uint16_t(cell.attrs & (TermCell::Bold | TermCell::Italic))};
    Batches batches;
    placeGlyph(painter, batches, cell, col, style);
    flush(painter, batches);
}

void TerminalRowPainter::paintDecorations(QPainter &painter, const Style &style, int col, int cells) const
{
    // A scratch cell lets TermCell decode the underline bits.
    TermCell probe;
    probe.attrs = style.attrs;
    const int underline = probe.underlineStyle();
    if (underline == 0 && !probe.has(TermCell::Strike))
        return;
    const qreal left = col * m_metrics.width();
    const qreal right = left + cells * m_metrics.width();
    // With baseline 16 and height 19 the line would fall at 18.5 and is held at 18, inside the row
    // image.
    const qreal y = std::min<qreal>(m_metrics.baseline() + 2.5, m_metrics.height() - 1);
    painter.setPen(QPen(QColor::fromRgba(style.fg), 1));
    if (underline == 1 || underline == 2)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    if (underline == 2)
        painter.drawLine(QPointF(left, y - 2), QPointF(right, y - 2));
    if (underline == 3) {
        QPainterPath wave(QPointF(left, y));
        bool up = true;
        // A curve spans 2 pixels, its control point alternately 2 above and 1 below the line.
        for (qreal x = left; x < right; x += 2, up = !up)
            wave.quadTo(QPointF(x + 1, up ? y - 2 : y + 1), QPointF(x + 2, y));
        painter.drawPath(wave);
    }
    if (probe.has(TermCell::Strike)) {
        const qreal middle = m_metrics.baseline() - m_metrics.height() / 4.0;
        painter.drawLine(QPointF(left, middle), QPointF(right, middle));
    }
}
