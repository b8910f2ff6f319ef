#pragma once

#include "core/term/term_cell.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QVarLengthArray>

class CellMetrics;
class QPainter;
class TerminalEmulator;
class TerminalGlyphCache;

// Draws one buffer row of an emulator with its cell attributes: backgrounds, text, underlines and
// strike-through. Cells with the default background stay transparent, so the view decides how
// much of the theme's background shows. Every glyph sits on its own cell, so fallback fonts (CJK,
// emoji) cannot push the cells after them off the grid; glyphs of one font and colour go out in
// one call.
class TerminalRowPainter
{
public:
    TerminalRowPainter(const TerminalEmulator &term, const CellMetrics &metrics, TerminalGlyphCache &glyphs)
        : m_term(term), m_metrics(metrics), m_glyphs(glyphs)
    {
    }

    // The row at the painter's origin, one cell height high; blinking text is left out while
    // hideBlinking. Answers whether the row holds blinking text.
    bool paintRow(QPainter &painter, int row, bool hideBlinking);
    // One cell's character alone, in the given colour (the character under an opaque cursor).
    void paintCharacter(QPainter &painter, int row, int col, QColor color);

private:
    struct Style
    {
        QRgb fg = 0;
        uint16_t attrs = 0;
    };
    struct Batch
    {
        int font = 0;
        QRgb color = 0;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    using Batches = QVarLengthArray<Batch, 8>;

    Style styleOf(const TermCell &cell) const;
    void paintBackgrounds(QPainter &painter, const TermCell *cells) const;
    void placeGlyph(QPainter &painter, Batches &batches, const TermCell &cell, int col, const Style &style);
    void flush(QPainter &painter, const Batches &batches) const;
    void paintDecorations(QPainter &painter, const Style &style, int col, int cells) const;

    const TerminalEmulator &m_term;
    const CellMetrics &m_metrics;
    TerminalGlyphCache &m_glyphs;
};
