#pragma once

#include <QHash>
#include <QPixmap>

#include <cstdint>

class CellMetrics;
class TerminalGlyphCache;
class TerminalEmulator;

// Row images keyed by line number (dropped lines + buffer row), so a row keeps its image while
// output scrolls it up the screen: only rows whose content changed are laid out again.
class TerminalRowCache
{
public:
    // The image of a buffer row, laid out when it is not cached.
    const QPixmap &row(const TerminalEmulator &term, const CellMetrics &metrics, TerminalGlyphCache &glyphs, int bufferRow,
                       qreal pixelRatio);
    void forget(uint64_t line) { m_rows.remove(line); }
    // Forgets lines first..last-1 that are cached.
    void forgetRange(uint64_t first, uint64_t last);
    // Keeps only lines first..last-1 (the rows on show).
    void keepOnly(uint64_t first, uint64_t last);
    void clear() { m_rows.clear(); }
    // Blinking text is drawn in its on phase or left out; a change lays out the rows that blink.
    void setBlinkHidden(bool hidden);
    bool blinkHidden() const { return m_blinkHidden; }
    // Whether a cached row holds blinking text.
    bool hasBlinking() const;
    // Rows laid out since the cache was made; what a repaint of unchanged rows must not raise.
    int laidOutRows() const { return m_laidOut; }

private:
    struct Row
    {
        QPixmap image;
        bool blinks = false;
    };
    QHash<uint64_t, Row> m_rows;
    int m_laidOut = 0;
    bool m_blinkHidden = false;
};
