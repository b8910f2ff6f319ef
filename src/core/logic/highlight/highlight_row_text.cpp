/*
 * Collects one terminal row as UTF-16 text and notes the column of each unit, so an offset in the
 * text leads back to a cell.
 */
#include "core/logic/highlight/highlight_row_text.h"

#include "core/term/terminal_emulator.h"

void HighlightRowText::read(const TerminalEmulator &terminal, int row)
{
    // resize(0) keeps the allocated memory, which clear() would give up.
    m_text.resize(0);
    m_columns.clear();
    const int columns = terminal.cols();
    for (int column = 0; column < columns; ++column) {
        const TermCell &cell = terminal.cell(row, column);
        if (cell.isEmpty() || cell.isContinuation())
            continue;
        if (cell.cluster == 0) {
            append(cell.ch, column);
            continue;
        }
        for (const char32_t ch : terminal.cellChars(cell))
            append(ch, column);
    }
}

void HighlightRowText::append(char32_t ch, int column)
{
    if (QChar::requiresSurrogates(ch)) {
        m_text += QChar(QChar::highSurrogate(ch));
        m_text += QChar(QChar::lowSurrogate(ch));
        // Both halves of the pair get the column, as m_columns must stay exactly as long as
        // m_text.
        m_columns.insert(m_columns.end(), 2, column);
        return;
    }
    m_text += QChar(ch);
    m_columns.push_back(column);
}
