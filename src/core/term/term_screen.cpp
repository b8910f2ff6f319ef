/*
 * Carries out terminal operations as cell writes, cursor moves and scrolls on the grid m_active
 * points to. Text goes from print or printText to putText for stretches that fit the row, and one
 * character at a time where a wrap, a mark or insert mode interferes. Both grids share one cursor,
 * pen and pair of margins, so a change of grid moves nothing by itself. After the last column is
 * filled m_col rests on it with m_pendingWrap set, and the next character wraps through wrapLine
 * and index, which scrolls at the bottom margin. Helpers work on m_active, so callers that change
 * it must do so in the right order.
 */
#include "core/term/term_screen.h"

#include "core/term/char_width.h"

namespace {

// Writes c in the pen's attributes, and a wide character's right half after it.
void place(TermCell *out, const TermCell &pen, char32_t c, int span)
{
    *out = pen;
    out->ch = c;
    if (span == 2) {
        out->attrs |= TermCell::Wide;
        out[1] = pen;
        out[1].attrs |= TermCell::WideContinuation;
    }
}

} // namespace

TermScreen::TermScreen(int cols, int rows, int scrollbackLimit)
    : m_main(cols, rows, scrollbackLimit), m_alt(cols, rows, 0), m_tabs(cols), m_bottom(rows - 1)
{
}

void TermScreen::print(char32_t c)
{
    c = m_charsets.translate(c);
    printText(&c, 1);
}

void TermScreen::printText(const char32_t *text, int count)
{
    const int columns = cols();
    TermCell *cells = m_active->screenLine(m_row);
    bool written = false;
    // A wrap scrolls or moves to another row: the row left is marked before it goes.
    const auto wrap = [&] {
        if (written)
            m_active->markDirty(m_row);
        written = false;
        wrapLine();
        // The old pointer belongs to the row just left, or to lines that have since scrolled, so
        // it must be fetched again.
        cells = m_active->screenLine(m_row);
    };
    for (int i = 0; i < count; ++i) {
        // putText stops at what it cannot place and the code below deals with that one character.
        // With 80 columns and the cursor at 78, "abcd" puts a and b, c wraps to the next row, and
        // the next pass puts d in bulk.
        if (!m_pendingWrap && !m_modes.insertMode) {
            if (const int put = putText(text + i, count - i); put > 0) {
                written = true;
                if ((i += put) == count)
                    break;
            }
        }
        const char32_t c = text[i];
        const int span = CharWidth::of(c);
        // Marks are handled before the wrap test, so one that follows a full row joins the last
        // cell instead of starting a new row.
        if (span == 0) {
            combine(c);
            continue;
        }
        if (m_pendingWrap && m_modes.autowrap)
            wrap();
        if (span == 2 && m_col == columns - 1) {
            // A wide character never splits: the line wraps before it; without autowrap there is no
            // room for it.
            if (!m_modes.autowrap)
                continue;
            wrap();
        }
        if (m_modes.insertMode)
            m_active->insertCells(m_row, m_col, span, blank());
        TermGrid::breakWide(cells, columns, m_col, m_col + span);
        place(cells + m_col, m_pen, c, span);
        m_lastChar = c;
        written = true;
        m_col += span;
        // A narrow character in column 79 of 80 takes m_col to 80; it goes back to 79 and the wrap
        // is left to the next character.
        if (m_col >= columns) {
            m_col = columns - 1;
            m_pendingWrap = true;
        }
    }
    if (written)
        m_active->markDirty(m_row);
}

int TermScreen::putText(const char32_t *text, int count)
{
    const CharWidth::Table widths;
    const int columns = cols();
    const int start = m_col;
    TermCell *cells = m_active->screenLine(m_row);
    const TermCell pen = m_pen;
    // Only the edges of the run can cut a wide character: what lies between is written over whole.
    const bool cutsLeft = start > 0 && cells[start].isContinuation();
    int col = start;
    int i = 0;
    for (; i < count; ++i) {
        const char32_t c = text[i];
        const int span = widths.of(c);
        // A wide character at column 79 of 80 would end at 81, so the run stops and the caller
        // decides whether to wrap.
        if (span == 0 || col + span > columns)
            break;
        place(cells + col, pen, c, span);
        col += span;
    }
    // Nothing has been changed at this point, so the caller can handle text[0] as if this call had
    // not been made.
    if (i == 0)
        return 0;
    // The test was made before the loop because writing cells[start] has overwritten its
    // continuation flag. The left half that lost its partner is cleared.
    if (cutsLeft)
        cells[start - 1].clearCharacter();
    // Here the run overwrote a left half and its right half remains just after the run.
    if (col < columns && cells[col].isContinuation())
        cells[col].clearCharacter();
    m_lastChar = text[i - 1];
    m_col = col;
    if (m_col >= columns) {
        m_col = columns - 1;
        m_pendingWrap = true;
    }
    return i;
}

// A mark joins the character left of the cursor (the cursor's own cell while a wrap is pending).
void TermScreen::combine(char32_t mark)
{
    // At column 0 without a pending wrap this gives -1: the mark is dropped, not joined to the row
    // above.
    int col = m_pendingWrap ? m_col : m_col - 1;
    if (col < 0)
        return;
    TermCell *cells = m_active->screenLine(m_row);
    // The cluster of a wide character is held by its left half.
    if (cells[col].isContinuation() && col > 0)
        --col;
    TermCell &cell = cells[col];
    if (cell.isEmpty())
        return;
    std::u32string cluster(cell.cluster ? m_clusters.at(cell.cluster) : std::u32string_view(&cell.ch, 1));
    cluster += mark;
    // Index 0 means the pool refused the cluster; the cell then keeps its text without the new
    // mark.
    if (const uint16_t index = internCluster(cluster)) {
        cell.cluster = index;
        m_active->markDirty(m_row);
    }
}

// More repeats than the screen has cells only scroll the same character through it again.
// A full pool is swept for clusters no cell names any more. A sweep that frees little is not
// repeated before as many marks again were refused, so a screen that really holds every cluster
// costs one sweep per ReclaimInterval marks, not one per mark.
uint16_t TermScreen::internCluster(std::u32string_view cluster)
{
    if (const uint16_t index = m_clusters.intern(cluster))
        return index;
    if (!m_clusters.isFull())
        return 0;
    if (m_marksBeforeReclaim > 0) {
        --m_marksBeforeReclaim;
        return 0;
    }
    // Index 0 stands for a cell without a cluster and gets marked too, hence one slot more than
    // Capacity.
    std::vector<bool> used(TermClusterPool::Capacity + 1);
    // The pool serves both grids, and lineCount() takes in the scrollback. A line left out here
    // could lose a cluster it still shows.
    for (const TermGrid *grid : {&m_main, &m_alt}) {
        for (int row = 0; row < grid->lineCount(); ++row) {
            const TermCell *cells = grid->line(row);
            for (int col = 0; col < grid->cols(); ++col)
                used[cells[col].cluster] = true;
        }
    }
    const size_t freed = m_clusters.reclaim(used);
    // If a sweep frees 10 clusters, the next 4096 refused marks return 0 at once and the one after
    // them sweeps again. If it frees 4096 or more, the next full pool is swept without delay.
    m_marksBeforeReclaim = freed < ReclaimInterval ? ReclaimInterval : 0;
    return m_clusters.intern(cluster);
}

void TermScreen::repeatLast(int count)
{
    // Zero means nothing was printed since construction or the last fullReset; softReset keeps the
    // character.
    if (m_lastChar == 0)
        return;
    // On an 80 by 24 screen the limit is 1920.
    count = std::min(count, rows() * cols());
    for (int i = 0; i < count; ++i)
        print(m_lastChar);
}

void TermScreen::wrapLine()
{
    // The flag must be set before index() moves m_row or scrolls the line. It tells text
    // extraction to join this row to the next without a line break.
    m_active->setWraps(m_row, true);
    m_pendingWrap = false;
    m_col = 0;
    index();
}

// Only the pen's background is taken over, so erased and scrolled-in cells show the current colour
// but no underline or other attribute.
TermCell TermScreen::blank() const
{
    TermCell cell;
    cell.bg = m_pen.bg;
    return cell;
}

void TermScreen::carriageReturn()
{
    m_col = 0;
    m_pendingWrap = false;
}

void TermScreen::backspace()
{
    m_pendingWrap = false;
    if (m_col > 0)
        --m_col;
}

// A tab that cannot move the cursor keeps a pending wrap, so the next character still wraps.
void TermScreen::tab(int count)
{
    int col = m_col;
    for (int i = 0; i < count; ++i)
        col = m_tabs.next(col);
    if (col == m_col)
        return;
    m_col = col;
    m_pendingWrap = false;
}

void TermScreen::backTab(int count)
{
    m_pendingWrap = false;
    for (int i = 0; i < count; ++i)
        m_col = m_tabs.previous(m_col);
}

void TermScreen::index()
{
    m_pendingWrap = false;
    // Only the bottom margin itself scrolls. With 24 rows and margins 0 to 19, a cursor on row 19
    // scrolls the region, while one on row 21 moves down to 23 and stays there.
    if (m_row == m_bottom)
        m_active->scrollUp(m_top, m_bottom, 1, blank(), true);
    else if (m_row < rows() - 1)
        ++m_row;
}

void TermScreen::lineFeed()
{
    index();
    if (m_modes.newlineMode)
        m_col = 0;
}

void TermScreen::reverseIndex()
{
    m_pendingWrap = false;
    if (m_row == m_top)
        m_active->scrollDown(m_top, m_bottom, 1, blank());
    else if (m_row > 0)
        --m_row;
}

void TermScreen::nextLine()
{
    index();
    m_col = 0;
}

void TermScreen::moveTo(int row, int col)
{
    m_pendingWrap = false;
    // In origin mode the row counts from m_top and cannot leave the margins: with margins 5 to 14,
    // row 20 becomes 25 and is cut to 14.
    m_row = m_modes.originMode ? std::clamp(row + m_top, m_top, m_bottom) : std::clamp(row, 0, rows() - 1);
    m_col = std::clamp(col, 0, cols() - 1);
}

void TermScreen::moveUp(int count)
{
    m_pendingWrap = false;
    // The top margin stops only a cursor that starts at or below it. With m_top at 5, moving up 10
    // takes row 7 to 5 but row 3 to 0.
    m_row = std::max(m_row - count, m_row >= m_top ? m_top : 0);
}

void TermScreen::moveDown(int count)
{
    m_pendingWrap = false;
    m_row = std::min(m_row + count, m_row <= m_bottom ? m_bottom : rows() - 1);
}

void TermScreen::moveRight(int count)
{
    m_pendingWrap = false;
    m_col = std::min(m_col + count, cols() - 1);
}

void TermScreen::moveLeft(int count)
{
    m_pendingWrap = false;
    m_col = std::max(m_col - count, 0);
}

void TermScreen::eraseInLine(int mode)
{
    // This mode includes the cursor's cell. It leaves the wrap flag alone, as the end of the row
    // is not erased unless the cursor is there.
    if (mode == 1) {
        m_active->erase(m_row, 0, m_col + 1, blank());
        return;
    }
    if (mode != 0 && mode != 2)
        return;
    m_active->erase(m_row, mode == 0 ? m_col : 0, cols(), blank());
    // The row's end is gone, so it no longer runs on into the next row.
    m_active->setWraps(m_row, false);
}

void TermScreen::eraseInDisplay(int mode)
{
    switch (mode) {
    case 0:
        eraseInLine(0);
        // On the last row the range is empty and nothing more is erased.
        eraseRows(m_row + 1, rows());
        break;
    case 1:
        eraseRows(0, m_row);
        eraseInLine(1);
        break;
    case 2:
        eraseRows(0, rows());
        break;
    case 3:
        m_active->clearScrollback();
        break;
    default:
        break;
    }
}

void TermScreen::eraseRows(int from, int to)
{
    for (int y = from; y < to; ++y) {
        m_active->erase(y, 0, cols(), blank());
        m_active->setWraps(y, false);
    }
}

// Blanks cells in place without shifting the rest, and unlike insertChars and deleteChars keeps a
// pending wrap.
void TermScreen::eraseChars(int count)
{
    m_active->erase(m_row, m_col, m_col + count, blank());
}

void TermScreen::insertChars(int count)
{
    m_pendingWrap = false;
    m_active->insertCells(m_row, m_col, count, blank());
}

void TermScreen::deleteChars(int count)
{
    m_pendingWrap = false;
    m_active->deleteCells(m_row, m_col, count, blank());
}

void TermScreen::insertLines(int count)
{
    // Outside the margins the request is ignored, cursor included. Inside, only the rows from the
    // cursor to the bottom margin shift.
    if (m_row < m_top || m_row > m_bottom)
        return;
    m_active->scrollDown(m_row, m_bottom, count, blank());
    carriageReturn();
}

void TermScreen::deleteLines(int count)
{
    if (m_row < m_top || m_row > m_bottom)
        return;
    m_active->scrollUp(m_row, m_bottom, count, blank(), false);
    carriageReturn();
}

void TermScreen::scrollUp(int count)
{
    m_active->scrollUp(m_top, m_bottom, count, blank(), true);
}

void TermScreen::scrollDown(int count)
{
    m_active->scrollDown(m_top, m_bottom, count, blank());
}

void TermScreen::setScrollRegion(int top, int bottom)
{
    // The bottom is cut before the test: with 24 rows, 5 to 99 becomes 5 to 23, while 23 to 30
    // becomes 23 to 23 and is refused, keeping the old region.
    bottom = std::min(bottom, rows() - 1);
    if (top < 0 || top >= bottom)
        return;
    m_top = top;
    m_bottom = bottom;
    // This follows the new margins because in origin mode the cursor goes to the new m_top, not to
    // row 0.
    moveTo(0, 0);
}

void TermScreen::saveCursor()
{
    m_saved[altScreenActive()] = {m_row, m_col, m_pendingWrap, m_modes.originMode, m_pen, m_charsets};
}

void TermScreen::restoreCursor()
{
    const TermSavedCursor &saved = m_saved[altScreenActive()];
    // The screen may have shrunk since the save, so the position is cut to fit, and a pending wrap
    // survives only on the last column. The saved row is a screen row, so origin mode does not
    // shift it.
    m_row = std::min(saved.row, rows() - 1);
    m_col = std::min(saved.col, cols() - 1);
    m_pendingWrap = saved.pendingWrap && m_col == cols() - 1;
    m_modes.originMode = saved.originMode;
    m_pen = saved.pen;
    m_charsets = saved.charsets;
}

// 1049 saves and restores the cursor even when the screen does not change, as xterm does; every
// switch to the alternate screen clears it.
void TermScreen::setAltScreen(bool on, bool withCursor)
{
    // The slot is chosen by m_active, so saving comes before the switch and restoring after it;
    // both then use the main screen's slot when going there and back.
    if (on && withCursor)
        saveCursor();
    m_active = on ? &m_alt : &m_main;
    if (on)
        eraseRows(0, rows());
    m_active->markAllDirty();
    if (!on && withCursor)
        restoreCursor();
}

void TermScreen::fullReset()
{
    // The main grid must be active before the erase below, and the pen must be reset by then, or
    // the blanks would take its old background. The scrollback and the alternate grid's cells
    // stay.
    m_active = &m_main;
    m_modes = TermModes{};
    m_pen = TermCell{};
    m_charsets = TermCharsets{};
    m_tabs.reset(cols());
    m_saved[0] = m_saved[1] = TermSavedCursor{};
    m_lastChar = 0;
    m_top = 0;
    m_bottom = rows() - 1;
    eraseRows(0, rows());
    moveTo(0, 0);
}

void TermScreen::softReset()
{
    m_modes.insertMode = false;
    m_modes.originMode = false;
    // Going through setAutowrap also drops a wrap left pending while autowrap was off. The cursor
    // position, the cells and the tab stops are kept.
    setAutowrap(true);
    m_modes.cursorVisible = true;
    m_modes.applicationCursor = false;
    m_modes.applicationKeypad = false;
    m_pen = TermCell{};
    m_charsets = TermCharsets{};
    m_saved[0] = m_saved[1] = TermSavedCursor{};
    m_top = 0;
    m_bottom = rows() - 1;
}

void TermScreen::clearAll()
{
    // eraseRows reaches the active grid only, so both are cleared here directly. Margins and modes
    // stay, so in origin mode the cursor ends at the top margin.
    for (TermGrid *grid : {&m_main, &m_alt}) {
        grid->clearScrollback();
        for (int y = 0; y < grid->rows(); ++y) {
            grid->erase(y, 0, grid->cols(), blank());
            grid->setWraps(y, false);
        }
    }
    moveTo(0, 0);
}

void TermScreen::alignmentTest()
{
    m_top = 0;
    m_bottom = rows() - 1;
    TermCell filled;
    filled.ch = 'E';
    for (int y = 0; y < rows(); ++y) {
        m_active->erase(y, 0, cols(), filled);
        m_active->setWraps(y, false);
    }
    // Origin mode and the margins are reset before the move, which therefore reaches row 0.
    m_modes.originMode = false;
    moveTo(0, 0);
}

// The main screen's lines are rewrapped at a new width, its cursor (the saved one while the
// alternate screen is shown) moving with them; the alternate screen is cut, its program redraws it.
void TermScreen::resize(int cols, int rows)
{
    if (cols == this->cols() && rows == this->rows())
        return;
    // Rows are counted from the start of the buffer while the grids change, and must be converted
    // before they do. With 1000 lines and 24 rows, screen row 10 is buffer row 986; if 1000 lines
    // remain at 30 rows, screenRow makes it 16.
    const auto bufferCursor = [](const TermGrid &grid, int row, int col, bool pendingWrap) {
        return TermGrid::Cursor{grid.lineCount() - grid.rows() + row, col, pendingWrap};
    };
    TermSavedCursor &savedMain = m_saved[0];
    const bool alt = altScreenActive();
    TermGrid::Cursor main = alt ? bufferCursor(m_main, savedMain.row, savedMain.col, savedMain.pendingWrap)
                                : bufferCursor(m_main, m_row, m_col, m_pendingWrap);
    TermGrid::Cursor other = alt ? bufferCursor(m_alt, m_row, m_col, m_pendingWrap) : TermGrid::Cursor{-1, 0, false};
    m_main.resize(cols, rows, main, true);
    m_alt.resize(cols, rows, other, false);
    const TermGrid::Cursor &active = alt ? other : main;
    const auto screenRow = [rows](const TermGrid &grid, const TermGrid::Cursor &cursor) {
        return std::clamp(cursor.row - (grid.lineCount() - rows), 0, rows - 1);
    };
    m_row = screenRow(*m_active, active);
    m_col = std::min(active.col, cols - 1);
    m_pendingWrap = active.pendingWrap && m_col == cols - 1;
    if (alt) {
        savedMain.row = screenRow(m_main, main);
        savedMain.col = std::min(main.col, cols - 1);
        // No check against the last column is needed here, since restoreCursor makes it.
        savedMain.pendingWrap = main.pendingWrap;
    }
    m_tabs.resize(cols);
    m_top = 0;
    m_bottom = rows - 1;
}
