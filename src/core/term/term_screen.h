#pragma once

#include "core/term/term_cell.h"
#include "core/term/term_charsets.h"
#include "core/term/term_cluster_pool.h"
#include "core/term/term_grid.h"
#include "core/term/term_modes.h"
#include "core/term/term_saved_cursor.h"
#include "core/term/term_tab_stops.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>

// The screen operations of a VT terminal on the main and alternate grids: printing with the
// pending-wrap rule, cursor movement inside the margins, erasing, inserting and deleting, scroll
// regions, saved cursors and resets. Rows and columns here are 0-based screen positions.
class TermScreen
{
public:
    TermScreen(int cols, int rows, int scrollbackLimit);

    int cols() const { return m_active->cols(); }
    int rows() const { return m_active->rows(); }
    const TermGrid &grid() const { return *m_active; }
    TermGrid &grid() { return *m_active; }
    bool altScreenActive() const { return m_active == &m_alt; }
    const TermClusterPool &clusters() const { return m_clusters; }
    TermModes &modes() { return m_modes; }
    const TermModes &modes() const { return m_modes; }
    TermCell &pen() { return m_pen; }
    TermCharsets &charsets() { return m_charsets; }
    TermTabStops &tabStops() { return m_tabs; }
    int cursorRow() const { return m_row; }
    int cursorCol() const { return m_col; }
    int scrollTop() const { return m_top; }
    // A wrap left pending while autowrap was off never happens once it is switched on.
    void setAutowrap(bool on)
    {
        if (on && !m_modes.autowrap)
            m_pendingWrap = false;
        m_modes.autowrap = on;
    }

    // Prints the run of printable ASCII (0x20-0x7E) at the start of [text, end) in bulk, the hot
    // path of scrolling output; answers where the run ended.
    template <typename Char>
    const Char *printAscii(const Char *text, const Char *end)
    {
        if (m_modes.insertMode || m_charsets.graphicsActive()) {
            for (; text != end && isPrintableAscii(*text); ++text)
                print(char32_t(*text));
            return text;
        }
        while (text != end && isPrintableAscii(*text)) {
            if (m_pendingWrap && m_modes.autowrap)
                wrapLine();
            text = putRun(text, end);
            if (m_col < cols())
                continue;
            // The cursor waits on the last cell; without autowrap the next character overwrites it.
            m_col = cols() - 1;
            m_pendingWrap = true;
        }
        return text;
    }
    template <typename Char>
    static bool isPrintableAscii(Char c)
    {
        return c >= 0x20 && c < 0x7F;
    }
    void print(char32_t c);
    // Prints characters the character sets have already translated (text from U+00A0 on needs none),
    // marking each row it writes once: the hot path of text beyond ASCII.
    void printText(const char32_t *text, int count);
    void repeatLast(int count);

    void carriageReturn();
    void backspace();
    void tab(int count);
    void backTab(int count);
    void index();
    void lineFeed();
    void reverseIndex();
    void nextLine();
    // Row counts from the top margin in origin mode.
    void moveTo(int row, int col);
    void moveToRow(int row) { moveTo(row, m_col); }
    void moveToColumn(int col) { moveTo(m_modes.originMode ? m_row - m_top : m_row, col); }
    void moveUp(int count);
    void moveDown(int count);
    void moveRight(int count);
    void moveLeft(int count);

    void eraseInLine(int mode);
    void eraseInDisplay(int mode);
    void eraseChars(int count);
    void insertChars(int count);
    void deleteChars(int count);
    void insertLines(int count);
    void deleteLines(int count);
    void scrollUp(int count);
    void scrollDown(int count);
    // Inclusive rows; a region of less than two rows is refused.
    void setScrollRegion(int top, int bottom);

    void saveCursor();
    void restoreCursor();
    void setAltScreen(bool on, bool withCursor);
    void fullReset();
    void softReset();
    void clearAll();
    void alignmentTest();
    void resize(int cols, int rows);

private:
    // Writes printable characters from text up to the margin; text[0] is printable.
    template <typename Char>
    const Char *putRun(const Char *text, const Char *end)
    {
        TermCell *cells = m_active->screenLine(m_row);
        const Char *stop = printableEnd(text, text + std::min<qsizetype>(end - text, cols() - m_col));
        const int count = int(stop - text);
        if (m_col > 0 && cells[m_col].isContinuation())
            cells[m_col - 1].clearCharacter();
        TermCell *out = cells + m_col;
        const TermCell pen = m_pen;
        for (int i = 0; i < count; ++i) {
            out[i] = pen;
            out[i].ch = char32_t(text[i]);
        }
        m_col += count;
        if (m_col < cols() && cells[m_col].isContinuation())
            cells[m_col].clearCharacter();
        m_lastChar = char32_t(stop[-1]);
        m_active->markDirty(m_row);
        return stop;
    }
    // Where the printable run starting at text ends, at most at stop. Bytes are tested eight at a
    // time while they are all printable.
    template <typename Char>
    static const Char *printableEnd(const Char *text, const Char *stop)
    {
        if constexpr (sizeof(Char) == 1) {
            constexpr uint64_t Ones = 0x0101010101010101u;
            constexpr uint64_t High = 0x8080808080808080u;
            while (stop - text >= 8) {
                uint64_t v;
                std::memcpy(&v, text, 8);
                const uint64_t del = v ^ (0x7F * Ones);
                if ((v | ((v - 0x20 * Ones) & ~v) | ((del - Ones) & ~del)) & High)
                    break;
                text += 8;
            }
        }
        while (text != stop && isPrintableAscii(*text))
            ++text;
        return text;
    }
    // Writes the characters at the start of text that fit on the cursor's row, up to the first mark; answers
    // how many it wrote. Neither insert mode nor a pending wrap is on.
    int putText(const char32_t *text, int count);
    void combine(char32_t mark);
    uint16_t internCluster(std::u32string_view cluster);
    void wrapLine();
    TermCell blank() const;
    void eraseRows(int from, int to);

    TermGrid m_main;
    TermGrid m_alt;
    TermGrid *m_active = &m_main;
    static constexpr int ReclaimInterval = 4096;
    TermClusterPool m_clusters;
    int m_marksBeforeReclaim = 0;
    TermModes m_modes;
    TermCell m_pen;
    TermCharsets m_charsets;
    TermTabStops m_tabs;
    TermSavedCursor m_saved[2]; // main, alternate
    char32_t m_lastChar = 0;
    int m_row = 0;
    int m_col = 0;
    int m_top = 0;
    int m_bottom;
    bool m_pendingWrap = false;
};
