#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Per-user protection of secrets at rest. Protected values carry a prefix, so a clear value
// written by an older version is recognised and can be protected at its next write.
class DataProtection
{
public:
    // The key lives in keyFolder; the default is the user's config folder.
    explicit DataProtection(QString keyFolder = {});

    Result<QString> protect(const QString &clear) const;
    // A clear (unprefixed) value comes back unchanged; a tampered one fails.
    Result<QString> unprotect(const QString &stored) const;
    static bool isProtected(const QString &stored);
    // Reads the key when its file exists, and tells where a damaged key file was kept aside
    // (a new key then replaced it); empty when the file was whole or absent.
    QString damagedKeyCopy() const;

private:
    Result<QByteArray> key() const;

    QString m_keyFolder;
    // Read once: every secret of every record passes through here.
    mutable std::optional<QByteArray> m_key;
};
