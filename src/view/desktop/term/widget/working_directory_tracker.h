#pragma once

#include <QString>

class TermModel;

// Follows the shell's working folder from the commands entered. It changes nothing yet.
class WorkingDirectoryTracker
{
public:
    // The row the user just entered; the work runs in the background.
    static void processCommand(TermModel &, const QString &) {}
};
