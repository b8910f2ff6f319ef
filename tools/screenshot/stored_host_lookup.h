#pragma once

#include "base/result.h"

#include <QString>

// Finds a stored host by the name the user gave it, once the hosts collection has opened.
class StoredHostLookup
{
public:
    static Result<QString> idOf(const QString &hostName);
};
