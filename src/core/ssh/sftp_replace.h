#pragma once

#include "base/result.h"

#include <QString>

#include <functional>

class SftpService;

// Puts a finished file in the place of another. With OpenSSH's posix-rename the target is swapped in one
// step; elsewhere an existing target is removed first, which happens only once the new file is complete.
class SftpReplace
{
public:
    static constexpr char kPosixRename[] = "posix-rename@openssh.com";

    static void run(SftpService &service, const QString &from, const QString &to, std::function<void(Status)> done);
};
