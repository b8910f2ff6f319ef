#include "local_sshd.h"

#include "support/test_account.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

Result<QByteArray> contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(path + ": " + file.errorString());
    return file.readAll();
}

} // namespace

Status LocalSshd::start()
{
    return m_sshd.start();
}

QString LocalSshd::address() const
{
    return SshdFixture::host();
}

quint16 LocalSshd::port() const
{
    return m_sshd.port();
}

// sshd logs others in only when it runs as root, and then the test account's shell starts fast.
QString LocalSshd::user() const
{
    return TestAccount::runningAsRoot() && TestAccount::exists() ? TestAccount::name() : TestAccount::currentUser();
}

Result<QString> LocalSshd::clientKey() const
{
    const Result<QByteArray> key = contents(m_sshd.clientKeyPath());
    if (!key)
        return Result<QString>::failure(key.error());
    return QString::fromLatin1(key.value());
}

Status LocalSshd::trustIn(const QString &knownHostsPath, Trust trust) const
{
    // The client's key is an Ed25519 key like the host's, so the server's key reads as changed.
    const QString keyPath = trust == Trust::CurrentKey ? m_sshd.hostPublicKeyPath() : m_sshd.clientKeyPath() + QStringLiteral(".pub");
    const Result<QByteArray> publicKey = contents(keyPath);
    if (!publicKey)
        return Status::failure(publicKey.error());
    // "type base64" of the key, without its comment; known_hosts names a non-default port in brackets.
    const QList<QByteArray> fields = publicKey.value().trimmed().split(' ');
    if (fields.size() < 2)
        return Status::failure(keyPath + ": not an OpenSSH public key");
    const QByteArray line = QStringLiteral("[%1]:%2 ").arg(address()).arg(port()).toLatin1() + fields.at(0) + ' '
        + fields.at(1) + '\n';
    QDir().mkpath(QFileInfo(knownHostsPath).absolutePath());
    QFile file(knownHostsPath);
    if (!file.open(QIODevice::Append) || file.write(line) < 0)
        return Status::failure(knownHostsPath + ": " + file.errorString());
    return {};
}
