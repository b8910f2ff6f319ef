#include "core/logic/term/term_highlighter.h"

#include "core/common/locator.h"
#include "core/logic/highlight/highlight_row_text.h"
#include "core/logic/highlight/highlight_state.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"

#include <QDebug>
#include <QElapsedTimer>

namespace {

constexpr qint64 kBudgetNs = qint64(TermHighlighter::kRuleBudgetMs) * 1000000;

const QString kCutOff = QStringLiteral("a highlight rule took longer than %1 ms in one pass and is left out: %2");

// Only cells whose colours differ are written, so an unchanged buffer repaints nothing.
void paint(TerminalEmulator &terminal, int row, int col, TermColor foreground)
{
    const TermCell &cell = terminal.cell(row, col);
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
    const qint64 startNs = spentNs;
    QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(line.text());
    while (matches.hasNext() && spentNs <= kBudgetNs) {
        const QRegularExpressionMatch match = matches.next();
        int lastColumn = -1;
        for (qsizetype offset = match.capturedStart(); offset < match.capturedEnd(); ++offset) {
            const int column = line.column(offset);
            if (column == lastColumn)
                continue;
            lastColumn = column;
            paint(terminal, row, column, rule.foreground);
            if (terminal.cell(row, column).has(TermCell::Wide) && column + 1 < terminal.cols())
                paint(terminal, row, column + 1, rule.foreground);
        }
        spentNs = startNs + clock.nsecsElapsed();
    }
    spentNs = startNs + clock.nsecsElapsed();
}

} // namespace

void TermHighlighter::apply(TermModel &model)
{
    if (const HighlightState *state = Locator::find<HighlightState>())
        apply(model.terminal, CompiledHighlights::of(state->highlights.value()));
}

// Newest rows first, so what is on screen is coloured before the rule that sits out is found.
void TermHighlighter::apply(TerminalEmulator &terminal, CompiledHighlights &highlights)
{
    QList<qint64> spentNs(highlights.rules.size(), 0);
    HighlightRowText line;
    for (int row = terminal.totalRows() - 1; row >= 0; --row) {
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
