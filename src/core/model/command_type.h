#pragma once

// Where a command hint comes from.
enum class CommandType
{
    // A row of the built-in table.
    builtIn,
    // The row that asks the AI service to turn the typed text into a command.
    ai,
    // The command the AI service returned.
    aiRes,
    // A matching line of the session's shell history.
    history,
};
