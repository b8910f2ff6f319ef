#pragma once

#include "core/session/cd_target.h"

#include <QString>

// Works out the folder a cd leads to, as the shell's logical cd does: "." and ".." are resolved
// in the text, and ".." at "/" stays there.
class DirectoryPath
{
public:
    // base: the folder the cd starts from; home: the remote user's home folder.
    static QString resolve(const QString &base, const QString &home, const CdTarget &target);
};
