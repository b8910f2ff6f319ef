#pragma once

#include <QString>

// Where session recordings live: "Ovrant/TermLogs" in the user's Documents folder.
class TermLogFolder
{
public:
    static QString path();
};
