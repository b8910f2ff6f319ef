#pragma once

#include "core/session/cd_target.h"

#include <QList>
#include <QString>

// Reads the cd commands out of an entered row (the prompt, then the command) as a POSIX shell
// would: cd only as a command word, at the start or after ";", "&&", "||", "|" or "&", with its
// first argument unquoted. An argument the shell would expand ($, `, globs, ~user) or an option
// ("-", "-P") cannot be known from the row and is left out.
class CdCommand
{
public:
    // In the order the shell runs them; "cd" alone goes home.
    static QList<CdTarget> targets(const QString &row);
};
