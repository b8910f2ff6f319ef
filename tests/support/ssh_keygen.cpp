/*
 * Creates key pairs by running ssh-keygen and computes a public key's fingerprint directly from
 * its file, without a second program. Both report failures through their return value.
 */
#include "ssh_keygen.h"

#include "command_runner.h"

#include <QCryptographicHash>
#include <QFile>

Status SshKeygen::generate(const QString &privateKeyPath, Type type)
{
    // ssh-keygen asks before it overwrites, and nobody is there to answer.
    QFile::remove(privateKeyPath);
    // With both old files gone, a failed run cannot leave an earlier pair to be mistaken for the
    // new one.
    QFile::remove(privateKeyPath + ".pub");
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-N"), QString(), QStringLiteral("-C"),
                          QStringLiteral("ovrant-test"), QStringLiteral("-f"), privateKeyPath, QStringLiteral("-t")};
    // 2048 bits keeps start-up quick; the tests need a valid RSA key, not a strong one.
    arguments += type == Type::Ed25519 ? QStringList{QStringLiteral("ed25519")}
                                       : QStringList{QStringLiteral("rsa"), QStringLiteral("-b"), QStringLiteral("2048")};
    const Result<QByteArray> result = CommandRunner::run(QStringLiteral("/usr/bin/ssh-keygen"), arguments);
    return result ? Status() : Status::failure(result.error());
}

Result<QString> SshKeygen::fingerprint(const QString &publicKeyPath)
{
    QFile file(publicKeyPath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(publicKeyPath + ": " + file.errorString());
    // The fields are key type, base64 blob and comment; a comment with spaces only adds further
    // fields, which are not read.
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    if (fields.size() < 2)
        return Result<QString>::failure(publicKeyPath + ": not an OpenSSH public key");
    // The hash covers the decoded bytes, not their base64 text. Its 32 bytes become 43 characters
    // once the padding is dropped.
    const QByteArray blob = QByteArray::fromBase64(fields.at(1));
    const QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}
