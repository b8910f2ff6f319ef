#pragma once

#include "core/logic/hint/shortcut_commands.h"

// Copies of the built-in table's rows, so that usage a test records stays in that test.
inline QList<ShortcutSearchService::Hint> freshDefaultHints()
{
    QList<ShortcutSearchService::Hint> rows;
    for (const ShortcutSearchService::Hint &row : ShortcutCommands::defaultShortcutCommands())
        rows.append(std::make_shared<ShortcutCommand>(row->description(), row->command(), row->type()));
    return rows;
}
