#pragma once

#include "core/term/term_cell.h"
#include "core/term/term_line_text.h"
#include "core/term/term_selection_range.h"

#include <QString>

#include <string_view>

class TermClusterPool;
class TermGrid;

// Text read out of a grid: the characters of rows, of a selected range and of the whole buffer.
class TermText
{
public:
    TermText(const TermGrid &grid, const TermClusterPool &clusters) : m_grid(grid), m_clusters(clusters) {}

    std::u32string_view chars(const TermCell &cell) const;
    TermLineText line(int row) const;
    // Rows joined by "\n" except where a row wraps into the next. Inside a row, empty cells before
    // later text read as spaces (cursor jumps and tabs leave cells unwritten); trailing ones as nothing.
    QString range(const TermSelectionRange &range) const;
    QString buffer() const;
    // The run of cells of the same kind (word characters, blanks, or one other character) around pos.
    TermSelectionRange wordAt(TermCellPos pos) const;

private:
    void appendRow(QString &text, int row, int from, int to) const;
    int kindOf(TermCellPos pos) const;
    TermCellPos step(TermCellPos pos, int direction) const;

    const TermGrid &m_grid;
    const TermClusterPool &m_clusters;
};
