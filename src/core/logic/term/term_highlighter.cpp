/*
 * Colours the text that highlight rules match in a terminal's cells and holds each rule to a time
 * budget. The per-frame apply compares the rules' generation with the one it saw last: a change
 * repaints the whole buffer, otherwise only rows from the first changed one on are done. The
 * static apply reads each row once and runs the remaining rules over it in list order, so a later
 * rule paints over an earlier one. Time is summed per rule across the rows of a pass, and an
 * overspent rule is marked in the compiled list itself, so later passes over that list skip it.
 */
#include "core/logic/term/term_highlighter.h"

#include "core/common/locator.h"
#include "core/logic/highlight/highlight_row_text.h"
#include "core/logic/highlight/highlight_state.h"
#include "core/term/terminal_emulator.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>

namespace {

// 100 ms become 100,000,000 ns, the unit QElapsedTimer::nsecsElapsed returns.
constexpr qint64 kBudgetNs = qint64(TermHighlighter::kRuleBudgetMs) * 1000000;

const QString kCutOff = QStringLiteral("a highlight rule took longer than %1 ms in one pass and is left out: %2");

// Only cells whose colours differ are written, so an unchanged buffer repaints nothing.
void paint(TerminalEmulator &terminal, int row, int col, TermColor foreground)
{
    const TermCell &cell = terminal.cell(row, col);
    // The background has to be default too, because painting a match also resets the background.
    if (cell.fg == foreground && cell.bg.isDefault())
        return;
    terminal.setCellColors(row, col, foreground, TermColor());
}

// Stops at the first match after the rule's time in this pass reached the budget.
void paintMatches(TerminalEmulator &terminal, int row, const HighlightRowText &line, const CompiledHighlights::Rule &rule,
                  qint64 &spentNs)
{
    QElapsedTimer clock;
    clock.start();
    // The clock starts anew for each row while spentNs carries the earlier rows' time, so each
    // reading is added to this start value and no time is counted twice.
    const qint64 startNs = spentNs;
    QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(line.text());
    while (matches.hasNext() && spentNs <= kBudgetNs) {
        const QRegularExpressionMatch match = matches.next();
        int lastColumn = -1;
        for (qsizetype offset = match.capturedStart(); offset < match.capturedEnd(); ++offset) {
            const int column = line.column(offset);
            // Several UTF-16 units in a row can belong to one cell, which is painted once.
            if (column == lastColumn)
                continue;
            lastColumn = column;
            paint(terminal, row, column, rule.foreground);
            // A wide character covers two cells, so its right half takes the colour as well; the
            // bound keeps that within the row.
            if (terminal.cell(row, column).has(TermCell::Wide) && column + 1 < terminal.cols())
                paint(terminal, row, column + 1, rule.foreground);
        }
        spentNs = startNs + clock.nsecsElapsed();
    }
    // Taken once more after the loop, so that a search which found nothing still counts against
    // the budget.
    spentNs = startNs + clock.nsecsElapsed();
}

} // namespace

void TermHighlighter::apply(const TermChangedLines &changed)
{
    const HighlightState *state = Locator::find<HighlightState>();
    if (!state)
        return;
    CompiledHighlights &highlights = CompiledHighlights::of(state->highlights.value());
    const bool rulesChanged = highlights.generation() != m_rules;
    m_rules = highlights.generation();
    if (rulesChanged)
        apply(m_terminal, highlights);
    else if (changed.textChanged())
        apply(m_terminal, highlights, firstRowOf(changed));
}

int TermHighlighter::firstRowOf(const TermChangedLines &changed) const
{
    const uint64_t dropped = m_terminal.droppedLines();
    if (changed.everything || changed.firstLine <= dropped)
        return 0;
    return int(std::min(changed.firstLine - dropped, uint64_t(m_terminal.totalRows())));
}

// Newest rows first, so what is on screen is coloured before the rule that sits out is found.
void TermHighlighter::apply(TerminalEmulator &terminal, CompiledHighlights &highlights, int firstRow)
{
    const auto takesPart = [](const CompiledHighlights::Rule &rule) { return !rule.tooSlow; };
    if (std::none_of(highlights.rules.cbegin(), highlights.rules.cend(), takesPart))
        return;
    QList<qint64> spentNs(highlights.rules.size(), 0);
    HighlightRowText line;
    for (int row = terminal.totalRows() - 1; row >= firstRow; --row) {
        line.read(terminal, row);
        if (line.text().isEmpty())
            continue;
        for (qsizetype index = 0; index < highlights.rules.size(); ++index) {
            CompiledHighlights::Rule &rule = highlights.rules[index];
            if (rule.tooSlow)
                continue;
            paintMatches(terminal, row, line, rule, spentNs[index]);
            if (spentNs[index] > kBudgetNs) {
                rule.tooSlow = true;
                qWarning().noquote() << kCutOff.arg(kRuleBudgetMs).arg(rule.pattern.pattern());
            }
        }
    }
}
