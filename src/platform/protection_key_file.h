#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

// The random per-user key behind DataProtection, in a file only its owner can read. Made at
// first use; afterwards only read, because a new key would make every stored secret unreadable.
// A key file of the wrong size is damaged: it is kept aside under a stamped name, never
// overwritten, and a new key is made in its place.
class ProtectionKeyFile
{
public:
    static Result<QByteArray> loadOrCreate(const QString &folder);
    static QString path(const QString &folder);
    // Where this process kept the damaged key file it found in folder; empty when it found none.
    static QString damagedCopy(const QString &folder);

private:
    static Result<QByteArray> read(const QString &path);
    static Result<QByteArray> create(const QString &folder);
    static Result<QByteArray> replaceDamaged(const QString &folder);
};
