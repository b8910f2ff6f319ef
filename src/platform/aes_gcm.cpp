/*
 * Seals and opens byte arrays through OpenSSL's EVP calls. One buffer holds a 12-byte nonce, a
 * ciphertext as long as the clear text, and a 16-byte tag. The EVP steps are chained with &&, so
 * the first one that fails ends the work and the caller gets a failure instead of partial output.
 */
#include "platform/aes_gcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cassert>
#include <memory>

namespace {
// This is OpenSSL's default nonce length for GCM, so no call has to set it.
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char *bytes(const QByteArray &data, qsizetype offset = 0)
{
    return reinterpret_cast<const unsigned char *>(data.constData() + offset);
}

unsigned char *bytes(QByteArray &data, qsizetype offset = 0)
{
    return reinterpret_cast<unsigned char *>(data.data() + offset);
}
}

Result<QByteArray> AesGcm::seal(const QByteArray &key, const QByteArray &clear)
{
    assert(key.size() == KeySize);
    // Five clear bytes need 12 + 5 + 16 = 33 bytes.
    QByteArray sealed(NonceSize + clear.size() + TagSize, Qt::Uninitialized);
    // Each call draws a new nonce, since GCM loses its protection when a nonce repeats under the
    // same key.
    if (RAND_bytes(bytes(sealed), NonceSize) != 1)
        return Result<QByteArray>::failure(QStringLiteral("No random nonce available"));
    const CipherContext context = newContext();
    int written = 0;
    int finalWritten = 0;
    const bool done = context
        && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(sealed)) == 1
        && EVP_EncryptUpdate(context.get(), bytes(sealed, NonceSize), &written, bytes(clear), int(clear.size())) == 1
        && EVP_EncryptFinal_ex(context.get(), bytes(sealed, NonceSize + written), &finalWritten) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, bytes(sealed, NonceSize + clear.size())) == 1;
    if (!done)
        return Result<QByteArray>::failure(QStringLiteral("Encryption failed"));
    return sealed;
}

Result<QByteArray> AesGcm::open(const QByteArray &key, const QByteArray &sealed)
{
    assert(key.size() == KeySize);
    // The shortest valid input is 28 bytes, which is a sealed empty text.
    if (sealed.size() < NonceSize + TagSize)
        return Result<QByteArray>::failure(QStringLiteral("Sealed data is too short"));
    const qsizetype clearSize = sealed.size() - NonceSize - TagSize;
    QByteArray clear(clearSize, Qt::Uninitialized);
    QByteArray tag = sealed.right(TagSize);
    const CipherContext context = newContext();
    int written = 0;
    int finalWritten = 0;
    const bool done = context
        && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(sealed)) == 1
        && EVP_DecryptUpdate(context.get(), bytes(clear), &written, bytes(sealed, NonceSize), int(clearSize)) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, bytes(tag)) == 1
        && EVP_DecryptFinal_ex(context.get(), bytes(clear, written), &finalWritten) == 1;
    if (!done)
        return Result<QByteArray>::failure(QStringLiteral("Authentication failed"));
    return clear;
}
