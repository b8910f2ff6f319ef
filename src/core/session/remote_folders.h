#pragma once

#include "base/result.h"

#include <QString>

#include <functional>

class SshConnection;

// Questions about the server's folders, each one command on an exec channel of its own, apart from
// the interactive shell. Every path reaches the shell as one quoted word.
class RemoteFolders
{
public:
    static const QString kHomeCommand;

    // The shell's test command for the path: prints "0" for a directory, "1" otherwise.
    static QString directoryTest(const QString &path);
    // True when the path names a directory the user can reach.
    static void checkServerPathExist(SshConnection &client, const QString &path,
                                     std::function<void(Result<bool>)> done);
    // The login user's home folder, as its shell sees it.
    static void readHome(SshConnection &client, std::function<void(Result<QString>)> done);
};
