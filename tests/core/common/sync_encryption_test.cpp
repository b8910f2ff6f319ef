/*
 * Checks the encrypted backup format from sealing to opening, including its refusal of altered
 * content. The cipher answers through callbacks, so the helpers run the event loop until a result
 * arrives and tests can read as plain sequential code. Content travels as Base64 text around a
 * binary envelope: magic, version, three key derivation parameters, salt, nonce, then ciphertext
 * with its tag. Tests decode that text to inspect or damage single bytes and encode it again.
 */
#include "core/common/backup_envelope.h"
#include "core/common/sync_encryption.h"
#include "support/command_runner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Low-cost parameters for the cases that derive many keys; the format is the same.
constexpr BackupEnvelope::KdfParams kQuick{10, 8, 1};
// Holds characters of two, three and four UTF-8 bytes, so a lossy conversion to bytes would show
// up.
const QString kPassword = QStringLiteral("pässwörd 密码 🔑");

// Turns a callback call into a blocking one. Events are processed in rounds of up to 20 ms until
// the callback has stored a value or 30 seconds have passed; an empty optional means it never
// answered.
template <typename T>
std::optional<T> await(const std::function<void(std::function<void(T)>)> &start)
{
    std::optional<T> result;
    start([&result](T value) { result.emplace(std::move(value)); });
    QDeadlineTimer deadline(30000);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

Result<QString> encrypt(SyncEncryption &cipher, const QString &password, const QByteArray &text)
{
    // The plaintext is handed over as a function that returns it, not as bytes. A timeout becomes
    // an ordinary failure, so callers check one kind of result.
    return await<Result<QString>>([&](auto done) { cipher.encryption(password, [text] { return text; }, done); })
        .value_or(Result<QString>::failure(QStringLiteral("never finished")));
}

Result<QByteArray> decrypt(SyncEncryption &cipher, const QString &password, const QString &content)
{
    return await<Result<QByteArray>>([&](auto done) { cipher.decode(password, content, done); })
        .value_or(Result<QByteArray>::failure(QStringLiteral("never finished")));
}

QByteArray envelopeOf(const QString &content)
{
    return QByteArray::fromBase64(content.toLatin1());
}

QString contentOf(const QByteArray &envelope)
{
    return QString::fromLatin1(envelope.toBase64());
}

} // namespace

TEST(SyncEncryptionTest, RoundTripsWithFreshNonceAndOneDerivationPerPassword)
{
    SyncEncryption cipher(kQuick);
    const QByteArray text = QByteArrayLiteral("{\"hosts\":[{\"id\":\"h1\",\"password\":\"p\"}]}");
    const Result<QString> first = encrypt(cipher, kPassword, text);
    const Result<QString> second = encrypt(cipher, kPassword, text);
    ASSERT_TRUE(first) << first.error().toStdString();
    ASSERT_TRUE(second);
    EXPECT_NE(first.value(), second.value()) << "a nonce was reused";
    const QByteArray a = envelopeOf(first.value());
    const QByteArray b = envelopeOf(second.value());
    // The header holds the salt, so equal headers mean the key was not derived again with a new
    // salt. The nonce comes after the header and must differ.
    EXPECT_EQ(a.left(BackupEnvelope::kHeaderSize), b.left(BackupEnvelope::kHeaderSize))
        << "the cached key of the session keeps its salt";
    EXPECT_EQ(a.left(5), QByteArray("OVRB\x01", 5));

    const Result<QByteArray> opened = decrypt(cipher, kPassword, first.value());
    ASSERT_TRUE(opened) << opened.error().toStdString();
    EXPECT_EQ(opened.value(), text);
    // This cipher has no key from the earlier calls and must derive it from the password and the
    // salt and parameters in the envelope.
    SyncEncryption elsewhere(kQuick);
    EXPECT_EQ(decrypt(elsewhere, kPassword, second.value()).value(), text) << "another installation restores";
}

TEST(SyncEncryptionTest, EveryDamagedOrForeignContentIsRefused)
{
    SyncEncryption cipher(kQuick);
    const Result<QString> sealed = encrypt(cipher, kPassword, QByteArrayLiteral("{\"hosts\":[]}"));
    ASSERT_TRUE(sealed);
    const QByteArray good = envelopeOf(sealed.value());
    // Flips the lowest bit of one byte in a copy, leaving the good envelope intact. At offset 4
    // version 1 becomes 0, at 5 log2 N goes from 10 to 11, at 7 p goes from 1 to 0.
    const auto flipped = [&good](qsizetype at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 0x01);
        return contentOf(bytes);
    };
    const qsizetype nonceAt = BackupEnvelope::kHeaderSize;
    const qsizetype cipherAt = nonceAt + BackupEnvelope::kNonceSize;
    QByteArray version2 = good;
    version2[4] = 2;
    QByteArray hugeN = good;
    // The byte is an exponent: N would be 2^40, and with r = 8 scrypt would need 128 * 8 * 2^40
    // bytes, a pebibyte. Such a header has to be refused, not tried.
    hugeN[5] = 40;
    struct Case
    {
        const char *name;
        QString content;
        // Rows that give only a name and content use the right password, so their refusal is due
        // to the content.
        QString password = kPassword;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"not base64", QStringLiteral("not*base64!")},
        {"truncated header", contentOf(good.left(BackupEnvelope::kHeaderSize - 1))},
        {"truncated tag", contentOf(good.chopped(1))},
        {"magic", flipped(0)},
        {"version bit", flipped(4)},
        {"unknown version", contentOf(version2)},
        {"log2 N bit", flipped(5)},
        {"N over the cap", contentOf(hugeN)},
        {"r bit", flipped(6)},
        {"p bit", flipped(7)},
        {"salt", flipped(8)},
        {"nonce", flipped(nonceAt)},
        {"ciphertext", flipped(cipherAt)},
        {"tag", flipped(good.size() - 1)},
        {"wrong password", sealed.value(), QStringLiteral("pässwörd 密码")},
        {"password case", sealed.value(), kPassword.toUpper()},
    };
    for (const Case &each : cases) {
        const Result<QByteArray> opened = decrypt(cipher, each.password, each.content);
        EXPECT_FALSE(opened) << each.name;
    }
    // Shows that the refusals above came from the damage, and that the failed attempts did not
    // spoil the cipher's state.
    EXPECT_TRUE(decrypt(cipher, kPassword, sealed.value())) << "the untouched content still opens";
}

// The format as documented, read by an independent implementation: Python's hashlib.scrypt and
// the cryptography package's AES-GCM, at the default parameters.
TEST(SyncEncryptionTest, PythonDecryptsTheEnvelope)
{
    // Uses the default cost, not the quick one, so the parameters read by the script are the real
    // defaults.
    SyncEncryption cipher;
    const QByteArray text = QStringLiteral("{\"notes\":[{\"title\":\"笔记\"}]}").toUtf8();
    const Result<QString> sealed = encrypt(cipher, kPassword, text);
    ASSERT_TRUE(sealed);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString contentFile = folder.filePath(QStringLiteral("content"));
    const QString passwordFile = folder.filePath(QStringLiteral("password"));
    for (const auto &[path, bytes] : {std::pair(contentFile, sealed.value().toLatin1()),
                                      std::pair(passwordFile, kPassword.toUtf8())}) {
        // Closed at the end of each round, so both files are complete before Python starts.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The slices fix the layout: magic 0-3, version 4, parameters 5-7, salt 8-23, nonce 24-35,
    // then ciphertext and tag. No associated data is passed, so a change to the layout or to the
    // sealing call must be matched here.
    const QString script = QStringLiteral(R"(
import base64, hashlib, sys
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
data = base64.b64decode(open(sys.argv[1], 'rb').read(), validate=True)
assert data[:4] == b'OVRB' and data[4] == 1
log2n, r, p = data[5], data[6], data[7]
salt, nonce, sealed = data[8:24], data[24:36], data[36:]
key = hashlib.scrypt(open(sys.argv[2], 'rb').read(), salt=salt, n=2**log2n, r=r, p=p, maxmem=256*1024*1024, dklen=32)
sys.stdout.buffer.write(AESGCM(key).decrypt(nonce, sealed, None))
)");
    const Result<QByteArray> plain = CommandRunner::run(QStringLiteral("python3"), {QStringLiteral("-c"), script, contentFile, passwordFile});
    ASSERT_TRUE(plain) << plain.error().toStdString();
    EXPECT_EQ(plain.value(), text);
}
