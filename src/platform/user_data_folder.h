#pragma once

#include <QString>

// The per-user folder the platform keeps the store in, or empty where the store follows the
// program's working folder (Windows).
class UserDataFolder
{
public:
    static QString path();
};
