#pragma once

#include "core/term/term_cell.h"
#include "core/term/term_damage.h"

#include <cstdint>
#include <memory>
#include <vector>

// The rows of one screen and its scrollback in a ring: scrolling the whole screen moves the ring's
// start instead of the cells, so a scrolled line costs one row clear. Row storage is allocated as
// the buffer first grows, never afterwards. Screen rows (y) are the last rows() buffer rows.
class TermGrid
{
public:
    TermGrid(int cols, int rows, int scrollbackLimit);

    int cols() const { return m_cols; }
    int rows() const { return m_rows; }
    int scrollbackLimit() const { return m_limit; }
    int lineCount() const { return m_count; }
    // Rows that ever left the top of the buffer; positions in it stay stable relative to this.
    uint64_t droppedLines() const { return m_dropped; }

    const TermCell *line(int row) const { return at(row).cells.get(); }
    TermCell *line(int row) { return at(row).cells.get(); }
    TermCell *screenLine(int y) { return line(m_count - m_rows + y); }
    const TermCell *screenLine(int y) const { return line(m_count - m_rows + y); }
    bool wrapsToNext(int row) const { return at(row).wraps; }
    void setWraps(int y, bool wraps) { at(m_count - m_rows + y).wraps = wraps; }

    // Editing in screen rows; erased cells become `blank`. Ranges are [from, to).
    // Before cells from..to of a row are overwritten: wide characters cut by the range lose their
    // other half.
    static void breakWide(TermCell *cells, int cols, int from, int to)
    {
        if (from > 0 && cells[from].isContinuation())
            cells[from - 1].clearCharacter();
        if (to < cols && cells[to].isContinuation())
            cells[to].clearCharacter();
    }
    void erase(int y, int from, int to, const TermCell &blank);
    void insertCells(int y, int col, int count, const TermCell &blank);
    void deleteCells(int y, int col, int count, const TermCell &blank);
    // Scrolls rows top..bottom (inclusive). With toScrollback, rows leaving the top of the screen
    // join the scrollback (deleted lines do not).
    void scrollUp(int top, int bottom, int count, const TermCell &blank, bool toScrollback);
    void scrollDown(int top, int bottom, int count, const TermCell &blank);
    void clearScrollback();
    // A cursor in buffer rows, which a resize moves with its text.
    struct Cursor
    {
        int row;
        int col;
        bool pendingWrap;
    };
    // Blank rows below the cursor leave first while the screen shrinks or rewrapped lines grow;
    // then the screen is the last `rows` buffer rows, blank rows added below when the buffer is
    // shorter. With rewrap, rows the terminal wrapped are joined and wrapped again at the new
    // width; without it, rows are cut or padded.
    void resize(int cols, int rows, Cursor &cursor, bool rewrap);

    void markDirty(int y)
    {
        at(m_count - m_rows + y).dirty = true;
        if (m_damage.isEmpty()) {
            m_damage.firstRow = m_damage.lastRow = y;
            return;
        }
        m_damage.firstRow = y < m_damage.firstRow ? y : m_damage.firstRow;
        m_damage.lastRow = y > m_damage.lastRow ? y : m_damage.lastRow;
    }
    void markAllDirty();
    TermDamage damage() const { return m_damage; }
    // The row's own mark: a scroll of the whole screen moves rows without setting it.
    bool isLineDirty(int y) const { return at(m_count - m_rows + y).dirty; }
    // Counts changes no row mark covers (a resize, a screen switch, reverse video).
    uint64_t redraws() const { return m_redraws; }
    void clearDamage();

private:
    struct Line
    {
        std::unique_ptr<TermCell[]> cells;
        bool wraps = false;
        bool dirty = false;
    };

    const Line &at(int row) const { return m_lines[slot(row)]; }
    Line &at(int row) { return m_lines[slot(row)]; }
    size_t slot(int row) const
    {
        size_t index = m_first + size_t(row);
        return index >= m_lines.size() ? index - m_lines.size() : index;
    }
    Line &screenAt(int y) { return at(m_count - m_rows + y); }
    void clearLine(Line &line, const TermCell &blank);
    void pushTop(int bottom, const TermCell &blank);
    Line newLine() const;
    // Drops the oldest rows beyond the capacity; answers how many.
    size_t rebuild(std::vector<Line> lines);
    std::vector<Line> cut(std::vector<Line> lines, int cols) const;
    std::vector<Line> rewrapped(std::vector<Line> lines, int cols, Cursor &cursor) const;
    void markScreenMoved();

    std::vector<Line> m_lines; // the ring, capacity scrollback + screen rows
    size_t m_first = 0;
    int m_count = 0;
    int m_cols;
    int m_rows;
    int m_limit;
    uint64_t m_dropped = 0;
    uint64_t m_redraws = 0;
    TermDamage m_damage;
};
