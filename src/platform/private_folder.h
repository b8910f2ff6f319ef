#pragma once

#include "base/result.h"

#include <QString>

// Folders for our own files outside the data folder (working copies of remote files, archives being packed)
// that only the user can enter. On Linux they lie under the user's runtime folder, else the cache folder,
// in "Ovrant" and are made 0700; one that is there already is taken only when it is a folder of ours, not a
// link, that no one else may write, and it is left 0700. On Windows they lie in the user's own temporary folder.
class PrivateFolder
{
public:
    static constexpr char kName[] = "Ovrant";

    // The folder "name" in the user's private folder, made when missing; or why it cannot be trusted.
    static Result<QString> ensure(const QString &name);
    // Leaves a file of such a folder to its owner alone (0600 on Linux).
    static void restrictFile(const QString &path);
};
