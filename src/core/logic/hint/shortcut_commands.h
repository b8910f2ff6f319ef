#pragma once

#include "core/logic/hint/shortcut_search_service.h"

#include <QList>

// The built-in command-hint table: common shell commands and options, each with one line in
// Chinese. Fixed for the life of the process.
class ShortcutCommands
{
public:
    static constexpr int kRowCount = 909;

    // Made on first use; every row is builtIn and has never been inserted.
    static const QList<ShortcutSearchService::Hint> &defaultShortcutCommands();
};
