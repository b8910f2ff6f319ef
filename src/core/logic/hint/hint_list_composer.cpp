/*
 * Builds the hint rows for a typed text in three blocks: AI, history, table. Only the table block
 * is sorted; history keeps the order it was given.
 */
#include "core/logic/hint/hint_list_composer.h"

#include <QSet>

#include <algorithm>

namespace {

using Hint = ShortcutSearchService::Hint;

// More uses first, then the later use; a hint never used counts as used before any other.
bool ranksBefore(const Hint &a, const Hint &b)
{
    const int usesA = a->usageCount().value_or(0);
    const int usesB = b->usageCount().value_or(0);
    if (usesA != usesB)
        return usesA > usesB;
    // With equal counts, an unused b comes after a used a, and two unused hints tie, as the sort's
    // strict ordering requires.
    if (!b->lastUsedTime())
        return bool(a->lastUsedTime());
    return a->lastUsedTime() && *a->lastUsedTime() > *b->lastUsedTime();
}

} // namespace

QList<Hint> HintListComposer::compose(const QString &text, const QList<QString> &history,
                                      const ShortcutSearchService &index)
{
    if (text.isEmpty())
        return {};
    // TermHintLogic::replaceAiRow expects this row at index 0.
    QList<Hint> rows{std::make_shared<ShortcutCommand>(kAiDescription, kAiCommand, CommandType::ai)};
    QSet<QString> lines;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &line : history) {
        if (!line.startsWith(text) || lines.contains(line))
            continue;
        lines.insert(line);
        rows.append(std::make_shared<ShortcutCommand>(kHistoryDescription, line, CommandType::history, now, kHistoryUsage));
    }
    QList<Hint> table;
    for (const Hint &hint : index.search(text)) {
        // The index ignores case, so "LS" also finds "ls"; this test restores case and drops lines
        // already offered as history.
        if (hint->command().startsWith(text) && !lines.contains(hint->command()))
            table.append(hint);
    }
    // Stable: ties keep the table's order.
    std::stable_sort(table.begin(), table.end(), ranksBefore);
    rows.append(table);
    return rows;
}
