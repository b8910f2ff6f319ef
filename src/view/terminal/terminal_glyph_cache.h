#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVarLengthArray>

#include <string_view>

class CellMetrics;

// The glyphs of each cell text, shaped once per font variant with the fallback families and
// remembered, so that painting a row only places glyphs: no text layout per frame.
class TerminalGlyphCache
{
public:
    struct Piece
    {
        int font = 0;      // slot in fonts()
        quint32 index = 0; // glyph index in that font
        QPointF offset;    // from the pen position on the baseline
    };
    struct Glyph
    {
        QVarLengthArray<Piece, 1> pieces;
        qreal advance = 0;
    };

    explicit TerminalGlyphCache(const CellMetrics &metrics) : m_metrics(metrics) {}

    // `variant` as CellMetrics::font: bold + 2 * italic.
    const Glyph &glyph(std::u32string_view chars, int variant);
    const QRawFont &font(int slot) const { return m_fonts[slot]; }
    // After the metrics' fonts changed.
    void clear()
    {
        m_single.clear();
        m_clusters.clear();
        m_fonts.clear();
    }

private:
    Glyph shape(const QString &text, int variant);
    int slotOf(const QRawFont &font);

    const CellMetrics &m_metrics;
    QHash<quint64, Glyph> m_single;
    QHash<QString, Glyph> m_clusters;
    QList<QRawFont> m_fonts;
};
