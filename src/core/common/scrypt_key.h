#pragma once

#include "core/common/backup_envelope.h"
#include "base/result.h"

#include <QByteArray>
#include <QString>

// The backup key: scrypt of the password's exact UTF-8 bytes and the envelope's salt. Slow on
// purpose (about 0.1 s at the default parameters); callers run it off the UI thread.
class ScryptKey
{
public:
    static constexpr int kKeySize = 32;

    static Result<QByteArray> derive(const QString &password, const QByteArray &salt,
                                     const BackupEnvelope::KdfParams &params);
};
