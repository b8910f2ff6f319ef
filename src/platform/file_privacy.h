#pragma once

#include <QString>

// Keeps the data folder and its files to their owner: the folder 0700 and the files 0600 on
// Linux. On Windows the user's profile folders carry that protection already.
class FilePrivacy
{
public:
    static void restrictFolder(const QString &path);
    static void restrictFile(const QString &path);
};
