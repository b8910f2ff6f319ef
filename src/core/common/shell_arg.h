#pragma once

#include <QString>

// Text handed to a remote POSIX shell as data, never as syntax.
class ShellArg
{
public:
    // One single-quoted word; each quote inside is closed, escaped and reopened ('\''), so no
    // character of the text is read by the shell.
    static QString escapeShellArg(const QString &text);
};
