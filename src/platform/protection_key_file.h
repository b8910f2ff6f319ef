#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

// The random per-user key behind DataProtection, in a file only its owner can read. Made at
// first use; afterwards only read, because a new key would make every stored secret unreadable.
class ProtectionKeyFile
{
public:
    static Result<QByteArray> loadOrCreate(const QString &folder);
    static QString path(const QString &folder);

private:
    static Result<QByteArray> read(const QString &path);
    static Result<QByteArray> create(const QString &folder);
};
