/*
 * Shapes each text once per font variant and keeps the result. glyph() looks in one of two caches
 * and calls shape() on a miss; shape() stores glyph indexes with a font slot from slotOf().
 */
#include "view/terminal/terminal_glyph_cache.h"

#include "view/terminal/cell_metrics.h"

#include <QGlyphRun>
#include <QTextLayout>

const TerminalGlyphCache::Glyph &TerminalGlyphCache::glyph(std::u32string_view chars, int variant)
{
    const auto shaped = [&](auto &cache, const auto &key) -> const Glyph & {
        auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
        return *cache.insert(key, shape(QString::fromUcs4(chars.data(), qsizetype(chars.size())), variant));
    };
    // The code point fills the low 32 bits and the variant sits above: "A" in variant 1 gives
    // 0x100000041.
    if (chars.size() == 1)
        return shaped(m_single, quint64(chars[0]) | quint64(variant) << 32);
    // The leading variant digit keeps the same cluster in two variants apart.
    return shaped(m_clusters, QChar(u'0' + variant) + QString::fromUcs4(chars.data(), qsizetype(chars.size())));
}

TerminalGlyphCache::Glyph TerminalGlyphCache::shape(const QString &text, int variant)
{
    QTextLayout layout(text, m_metrics.font(variant & 1, variant & 2));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Glyph glyph;
    if (!line.isValid())
        return glyph;
    glyph.advance = line.naturalTextWidth();
    // Font fallback can split one text into several runs, each with its own raw font.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const int slot = slotOf(run.rawFont());
        const QList<quint32> indexes = run.glyphIndexes();
        // Positions count from the line's top; subtracting the ascent below makes them relative to
        // the baseline.
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyph.pieces.append({slot, indexes[i], positions[i] - QPointF(0, line.ascent())});
    }
    return glyph;
}

int TerminalGlyphCache::slotOf(const QRawFont &font)
{
    const qsizetype slot = m_fonts.indexOf(font);
    if (slot >= 0)
        return int(slot);
    // Appending leaves the slots already stored in glyphs unchanged.
    m_fonts.append(font);
    return int(m_fonts.size() - 1);
}
