#include "core/logic/term/typed_command.h"

#include "core/term/terminal_emulator.h"

namespace {

// The nearest row above `below` that is not blank, or -1.
int rowWithTextAbove(const TerminalEmulator &term, int below)
{
    for (int row = below - 1; row >= 0; --row)
        if (!term.rowText(row).trimmed().isEmpty())
            return row;
    return -1;
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.first(end);
}

// The characters of a row from a column on. An empty cell between characters reads as a blank; empty
// cells at the end are nothing, such as the last column a wide character wrapped away from.
QString rowTextFrom(const TerminalEmulator &term, int row, int col)
{
    QString text;
    qsizetype written = 0;
    for (int c = col; c < term.cols(); ++c) {
        const TermCell &cell = term.cell(row, c);
        if (cell.isContinuation())
            continue;
        const std::u32string_view chars = term.cellChars(cell);
        if (chars.empty()) {
            text += QLatin1Char(' ');
            continue;
        }
        text += QString::fromUcs4(chars.data(), qsizetype(chars.size()));
        written = text.size();
    }
    text.truncate(written);
    return text;
}

} // namespace

void TypedCommand::keyPressed(const TerminalEmulator &term)
{
    if (!m_start)
        m_start = Start{term.droppedLines() + uint64_t(term.cursorBufferRow()), term.cursor().col};
}

QString TypedCommand::command(const TerminalEmulator &term) const
{
    const int last = rowWithTextAbove(term, term.totalRows());
    if (!m_start || m_start->line < term.droppedLines())
        return enteredRow(term);
    const int first = int(m_start->line - term.droppedLines());
    if (first > last)
        return enteredRow(term);
    QString command = rowTextFrom(term, first, m_start->col);
    for (int row = first + 1; row <= last; ++row)
        command += rowTextFrom(term, row, 0);
    return command.trimmed();
}

// Enter comes often and the buffer holds the whole scrollback, so this walks up from its end.
QString TypedCommand::enteredRow(const TerminalEmulator &term)
{
    const int last = rowWithTextAbove(term, term.totalRows());
    if (last < 0)
        return {};
    const QString row = withoutTrailingBlanks(term.rowText(last));
    if (!row.front().isSpace() || rowWithTextAbove(term, last) >= 0)
        return row;
    return row.trimmed();
}
