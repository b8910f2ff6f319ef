/*
 * Turns grid cells back into text for single lines, selections and the whole buffer, and finds the
 * word around a cell. Cell content is read through chars, which gives nothing for empty cells and
 * the right halves of wide characters. The grid's wrap flags decide where rows join, both in
 * copied text and in the search for a word's ends.
 */
#include "core/term/term_text.h"

#include "core/term/term_cluster_pool.h"
#include "core/term/term_grid.h"

#include <algorithm>

namespace {

constexpr char16_t WordPunctuation[] = u"_-./~@:%+#=?&";

enum Kind { Blank, Word, Other };

void appendChars(QString &text, std::u32string_view chars)
{
    for (const char32_t c : chars)
        text += QString::fromUcs4(&c, 1);
}

} // namespace

std::u32string_view TermText::chars(const TermCell &cell) const
{
    if (cell.isEmpty() || cell.isContinuation())
        return {};
    if (cell.cluster)
        return m_clusters.at(cell.cluster);
    // The view points into the cell itself, so it must not be kept beyond a change to the grid.
    return {&cell.ch, 1};
}

TermLineText TermText::line(int row) const
{
    TermLineText result;
    const TermCell *cells = m_grid.line(row);
    for (int col = 0; col < m_grid.cols(); ++col) {
        const qsizetype before = result.text.size();
        appendChars(result.text, chars(cells[col]));
        // One entry goes in for each UTF-16 unit, so a surrogate pair in column 5 adds 5 twice and
        // text offsets map straight to columns.
        result.columns.insert(result.columns.end(), result.text.size() - before, col);
    }
    return result;
}

QString TermText::range(const TermSelectionRange &range) const
{
    QString text;
    const int lastRow = std::min(range.end.row, m_grid.lineCount() - 1);
    for (int row = std::max(range.start.row, 0); row <= lastRow; ++row) {
        const int from = row == range.start.row ? range.start.col : 0;
        // The end column is included, hence the + 1; an end at column 80 of 80 gives 81 and is cut
        // to 80.
        const int to = row == range.end.row ? std::min(range.end.col + 1, m_grid.cols()) : m_grid.cols();
        appendRow(text, row, from, to);
        if (row < lastRow && !m_grid.wrapsToNext(row))
            text += u'\n';
    }
    return text;
}

void TermText::appendRow(QString &text, int row, int from, int to) const
{
    const TermCell *cells = m_grid.line(row);
    int gap = 0;
    for (int col = std::max(from, 0); col < to; ++col) {
        if (cells[col].isContinuation())
            continue;
        if (cells[col].isEmpty()) {
            ++gap;
            continue;
        }
        // Empty cells become spaces only once a character follows, so those at the end of the row
        // are left out.
        text += QString(gap, u' ');
        gap = 0;
        appendChars(text, chars(cells[col]));
    }
}

QString TermText::buffer() const
{
    return range({{0, 0}, {m_grid.lineCount() - 1, m_grid.cols()}});
}

int TermText::kindOf(TermCellPos pos) const
{
    const TermCell &cell = m_grid.line(pos.row)[pos.col];
    // Both halves must be of one kind, or the search would stop inside a wide character.
    if (cell.isContinuation() || cell.width() == 2)
        return Word;
    const std::u32string_view text = chars(cell);
    if (text.empty() || text[0] == U' ')
        return Blank;
    const char32_t c = text[0];
    // The test against 0x80 comes before the cast, which would otherwise turn U+1002D into a
    // hyphen.
    if (QChar::isLetterOrNumber(c) || (c < 0x80 && std::u16string_view(WordPunctuation).find(char16_t(c)) != std::u16string_view::npos))
        return Word;
    return Other;
}

// The next cell in reading order, crossing into a row only where the text wraps; pos itself at the ends.
TermCellPos TermText::step(TermCellPos pos, int direction) const
{
    const int col = pos.col + direction;
    if (col >= 0 && col < m_grid.cols())
        return {pos.row, col};
    if (direction > 0)
        return m_grid.wrapsToNext(pos.row) && pos.row + 1 < m_grid.lineCount() ? TermCellPos{pos.row + 1, 0} : pos;
    return pos.row > 0 && m_grid.wrapsToNext(pos.row - 1) ? TermCellPos{pos.row - 1, m_grid.cols() - 1} : pos;
}

TermSelectionRange TermText::wordAt(TermCellPos pos) const
{
    pos.row = std::clamp(pos.row, 0, m_grid.lineCount() - 1);
    pos.col = std::clamp(pos.col, 0, m_grid.cols() - 1);
    const int kind = kindOf(pos);
    TermSelectionRange range{pos, pos};
    // Blanks and word characters extend over their neighbours of the same kind; anything else is
    // selected as a single cell.
    if (kind == Other)
        return range;
    // At an end step returns the cell it was given, which is by then range.start, and that stops
    // the loop.
    for (TermCellPos next = step(range.start, -1); next != range.start && kindOf(next) == kind; next = step(next, -1))
        range.start = next;
    for (TermCellPos next = step(range.end, 1); next != range.end && kindOf(next) == kind; next = step(next, 1))
        range.end = next;
    return range;
}
