#pragma once

#include "platform/signature_verifier.h"

#include <QByteArray>
#include <QString>

// Checks a Windows executable's Authenticode signature with OpenSSL: the PKCS#7 signature in
// the file's certificate table must hold over its signed content, chain to one of the trusted
// roots, name the publisher as its signer's common name, and carry the digest of the file as it
// is now. An unsigned, altered or foreign file is invalid; without trusted roots nothing can be
// verified.
class AuthenticodeVerifier : public SignatureVerifier
{
public:
    static constexpr qint64 kMaxFileBytes = 1024LL * 1024 * 1024;

    // `rootsFile` holds the trusted roots in PEM.
    AuthenticodeVerifier(QString publisher, QString rootsFile);

    Outcome verify(const QString &path) const override;

private:
    Outcome verifyImage(const QByteArray &image) const;

    QString m_publisher;
    QString m_rootsFile;
};
