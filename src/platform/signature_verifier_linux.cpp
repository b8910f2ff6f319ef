#include "platform/authenticode_verifier.h"

#include <openssl/x509.h>

// The system's trusted roots: the publisher's certificate must chain to one of them.
std::unique_ptr<SignatureVerifier> SignatureVerifier::forPlatform(const QString &publisher)
{
    return std::make_unique<AuthenticodeVerifier>(publisher, QString::fromLocal8Bit(X509_get_default_cert_file()));
}
