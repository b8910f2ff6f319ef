#pragma once

#include <QString>

class TermModel;

// Follows the shell's working folder from the commands entered. Empty until the
// working-directory issue fills it.
class WorkingDirectoryTracker
{
public:
    // The row the user just entered; the work runs in the background.
    static void processCommand(TermModel &, const QString &) {}
};
