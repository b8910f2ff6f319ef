#include "core/term/term_grid.h"

#include <algorithm>
#include <cstring>
#include <optional>

TermGrid::TermGrid(int cols, int rows, int scrollbackLimit)
    : m_lines(size_t(scrollbackLimit + rows)), m_count(rows), m_cols(cols), m_rows(rows), m_limit(scrollbackLimit)
{
    for (int row = 0; row < rows; ++row)
        m_lines[size_t(row)] = newLine();
}

void TermGrid::erase(int y, int from, int to, const TermCell &blank)
{
    from = std::max(from, 0);
    to = std::min(to, m_cols);
    if (from >= to)
        return;
    breakWide(screenLine(y), m_cols, from, to);
    std::fill_n(screenLine(y) + from, to - from, blank);
    markDirty(y);
}

void TermGrid::insertCells(int y, int col, int count, const TermCell &blank)
{
    count = std::min(count, m_cols - col);
    if (count <= 0)
        return;
    TermCell *cells = screenLine(y);
    if (cells[col].isContinuation()) {
        cells[col - 1].clearCharacter();
        cells[col].clearCharacter();
    }
    std::move_backward(cells + col, cells + m_cols - count, cells + m_cols);
    std::fill_n(cells + col, count, blank);
    if (cells[m_cols - 1].has(TermCell::Wide))
        cells[m_cols - 1].clearCharacter();
    markDirty(y);
}

void TermGrid::deleteCells(int y, int col, int count, const TermCell &blank)
{
    count = std::min(count, m_cols - col);
    if (count <= 0)
        return;
    TermCell *cells = screenLine(y);
    if (cells[col].isContinuation())
        cells[col - 1].clearCharacter();
    if (col + count < m_cols && cells[col + count].isContinuation())
        cells[col + count].clearCharacter();
    std::move(cells + col + count, cells + m_cols, cells + col);
    std::fill_n(cells + m_cols - count, count, blank);
    markDirty(y);
}

void TermGrid::scrollUp(int top, int bottom, int count, const TermCell &blank, bool toScrollback)
{
    count = std::min(count, bottom - top + 1);
    if (count <= 0)
        return;
    // Scrolling a whole region away only empties it, without filling the scrollback with it.
    if (top == 0 && toScrollback && count < bottom + 1) {
        for (int i = 0; i < count; ++i)
            pushTop(bottom, blank);
        markScreenMoved();
        return;
    }
    for (int y = top; y + count <= bottom; ++y)
        std::swap(screenAt(y), screenAt(y + count));
    for (int y = bottom - count + 1; y <= bottom; ++y)
        clearLine(screenAt(y), blank);
    for (int y = top; y <= bottom; ++y)
        markDirty(y);
}

void TermGrid::scrollDown(int top, int bottom, int count, const TermCell &blank)
{
    count = std::min(count, bottom - top + 1);
    if (count <= 0)
        return;
    for (int y = bottom; y - count >= top; --y)
        std::swap(screenAt(y), screenAt(y - count));
    for (int y = top; y < top + count; ++y)
        clearLine(screenAt(y), blank);
    for (int y = top; y <= bottom; ++y)
        markDirty(y);
}

// The top screen row joins the scrollback (or leaves the buffer when it is full), and a blank row
// takes the place of the region's bottom row; rows below the region keep their place.
void TermGrid::pushTop(int bottom, const TermCell &blank)
{
    if (m_count < int(m_lines.size())) {
        Line &next = m_lines[slot(m_count)];
        if (!next.cells)
            next = newLine();
        ++m_count;
    } else {
        m_first = slot(1);
        ++m_dropped;
    }
    clearLine(at(m_count - 1), blank);
    at(m_count - 1).dirty = true;
    // Rows below the region keep their place on screen but not in the buffer: marked as changed.
    for (int y = m_rows - 1; y > bottom; --y) {
        std::swap(screenAt(y), screenAt(y - 1));
        screenAt(y).dirty = true;
    }
}

void TermGrid::clearScrollback()
{
    std::vector<Line> lines;
    for (int y = 0; y < m_rows; ++y)
        lines.push_back(std::move(screenAt(y)));
    m_dropped += uint64_t(m_count - m_rows);
    rebuild(std::move(lines));
}

namespace {

bool isBlank(const TermCell *cells, int cols)
{
    return std::all_of(cells, cells + cols, [](const TermCell &cell) { return cell.isEmpty(); });
}

// Cells up to the last one with a character.
int contentEnd(const TermCell *cells, int cols)
{
    while (cols > 0 && cells[cols - 1].isEmpty())
        --cols;
    return cols;
}

} // namespace

void TermGrid::resize(int cols, int rows, Cursor &cursor, bool rewrap)
{
    std::vector<Line> lines;
    lines.reserve(size_t(m_count));
    for (int row = 0; row < m_count; ++row)
        lines.push_back(std::move(at(row)));
    int blank = 0;
    while (int(lines.size()) - 1 > cursor.row && isBlank(lines.back().cells.get(), m_cols)) {
        lines.pop_back();
        ++blank;
    }
    const int before = int(lines.size());
    if (cols != m_cols)
        lines = rewrap ? rewrapped(std::move(lines), cols, cursor) : cut(std::move(lines), cols);
    const int grown = std::max(0, int(lines.size()) - before);
    const int shrunk = std::max(0, m_rows - rows);
    m_cols = cols;
    m_rows = rows;
    for (int i = std::max(0, blank - grown - shrunk); i > 0; --i)
        lines.push_back(newLine());
    while (int(lines.size()) < rows)
        lines.push_back(newLine());
    cursor.row -= int(rebuild(std::move(lines)));
}

std::vector<TermGrid::Line> TermGrid::cut(std::vector<Line> lines, int cols) const
{
    for (Line &line : lines) {
        auto cells = std::make_unique<TermCell[]>(size_t(cols));
        std::copy_n(line.cells.get(), std::min(cols, m_cols), cells.get());
        if (cols < m_cols && cells[cols - 1].has(TermCell::Wide))
            cells[cols - 1].clearCharacter();
        line.cells = std::move(cells);
    }
    return lines;
}

// Each run of rows joined by wraps is one line of text, laid out again at the new width. A wide
// character that no longer fits at the end of a row moves to the next one, as printing does. The
// cursor keeps its cell of the text; a cursor behind the last character keeps its distance to it.
std::vector<TermGrid::Line> TermGrid::rewrapped(std::vector<Line> lines, int cols, Cursor &cursor) const
{
    std::vector<Line> out;
    out.reserve(lines.size());
    int col = 0;
    const auto newRow = [&] {
        Line line;
        line.cells = std::make_unique<TermCell[]>(size_t(cols));
        out.push_back(std::move(line));
        col = 0;
    };
    std::optional<Cursor> moved;
    for (size_t first = 0; first < lines.size();) {
        size_t last = first;
        while (last + 1 < lines.size() && lines[last].wraps)
            ++last;
        const bool cursorHere = cursor.row >= int(first) && cursor.row <= int(last);
        // The cell the cursor stands for: after its character while a wrap is pending.
        const int cursorCell = cursor.col + (cursor.pendingWrap ? 1 : 0);
        if (first == last && !cursorHere && contentEnd(lines[first].cells.get(), m_cols) <= cols) {
            std::vector<Line> one;
            one.push_back(std::move(lines[first]));
            out.push_back(std::move(cut(std::move(one), cols).front()));
            first = last + 1;
            continue;
        }
        newRow();
        for (size_t row = first; row <= last; ++row) {
            const TermCell *cells = lines[row].cells.get();
            int end = row < last ? m_cols : contentEnd(cells, m_cols);
            // The empty cell a wide character left when it moved on to the next row.
            if (row < last && cells[end - 1].isEmpty() && lines[row + 1].cells[0].has(TermCell::Wide))
                --end;
            const bool cursorRow = cursorHere && int(row) == cursor.row;
            if (cursorRow)
                end = std::max(end, std::min(cursorCell, m_cols));
            for (int c = 0; c < end; c += std::max(cells[c].width(), 1)) {
                const int width = std::max(cells[c].width(), 1);
                if (col + width > cols) {
                    out.back().wraps = true;
                    newRow();
                }
                if (cursorRow && (cursorCell == c || (cursorCell > c && cursorCell < c + width)))
                    moved = Cursor{int(out.size()) - 1, col, false};
                std::copy_n(cells + c, std::min(width, m_cols - c), out.back().cells.get() + col);
                col += width;
            }
            if (cursorRow && !moved) {
                moved = col < cols ? Cursor{int(out.size()) - 1, col, false} : Cursor{int(out.size()) - 1, cols - 1, true};
            }
        }
        first = last + 1;
    }
    if (moved)
        cursor = *moved;
    return out;
}

size_t TermGrid::rebuild(std::vector<Line> lines)
{
    const size_t capacity = size_t(m_limit + m_rows);
    const size_t drop = lines.size() > capacity ? lines.size() - capacity : 0;
    m_dropped += drop;
    m_lines.clear();
    m_lines.resize(capacity);
    std::move(lines.begin() + ptrdiff_t(drop), lines.end(), m_lines.begin());
    m_first = 0;
    m_count = int(lines.size() - drop);
    markAllDirty();
    return drop;
}

void TermGrid::clearLine(Line &line, const TermCell &blank)
{
    // A default blank is all zero bits, which clears fastest.
    if (blank.bg.isDefault())
        std::memset(static_cast<void *>(line.cells.get()), 0, sizeof(TermCell) * size_t(m_cols));
    else
        std::fill_n(line.cells.get(), m_cols, blank);
    line.wraps = false;
}

TermGrid::Line TermGrid::newLine() const
{
    Line line;
    line.cells = std::make_unique<TermCell[]>(size_t(m_cols));
    return line;
}

void TermGrid::markAllDirty()
{
    ++m_redraws;
    markScreenMoved();
}

// Every screen row shows other content, yet each row keeps its own mark: rows that only moved
// need no new layout.
void TermGrid::markScreenMoved()
{
    m_damage.firstRow = 0;
    m_damage.lastRow = m_rows - 1;
}

void TermGrid::clearDamage()
{
    for (int y = std::max(m_damage.firstRow, 0); y <= std::min(m_damage.lastRow, m_rows - 1); ++y)
        screenAt(y).dirty = false;
    m_damage = TermDamage{};
}
