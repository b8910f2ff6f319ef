#include "core/ssh/host_key_check.h"

#include "core/ssh/ssh_step_runner.h"

namespace {

const QString kChanged = QStringLiteral("the host key of %1:%2 has changed since it was accepted (now %3)");
const QString kRefused = QStringLiteral("the host key of %1:%2 was refused");
const QString kUnreadable = QStringLiteral("the host key of the server could not be read: %1");
const QString kNotRemembered = QStringLiteral("the accepted host key could not be remembered: %1");

SshFailure hostKeyFailure(const QString &text)
{
    return SshFailure(SshFailure::Kind::HostKey, text);
}

} // namespace

std::optional<SshFailure> HostKeyCheck::verify(const QString &address, quint16 port) const
{
    const std::optional<HostKeyQuestion> question = describe(address, port);
    if (!question)
        return hostKeyFailure(kUnreadable.arg(QString::fromUtf8(ssh_get_error(m_session))));
    switch (ssh_session_is_known_server(m_session)) {
    case SSH_KNOWN_HOSTS_OK:
        return std::nullopt;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        return hostKeyFailure(kChanged.arg(address).arg(port).arg(question->fingerprint));
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
        return askAndRemember(*question);
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    return hostKeyFailure(kUnreadable.arg(QString::fromUtf8(ssh_get_error(m_session))));
}

std::optional<HostKeyQuestion> HostKeyCheck::describe(const QString &address, quint16 port) const
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(m_session, &key) != SSH_OK)
        return std::nullopt;
    unsigned char *hash = nullptr;
    size_t length = 0;
    const int code = ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length);
    HostKeyQuestion question{address, port, QString::fromUtf8(ssh_key_type_to_char(ssh_key_type(key))), {}};
    ssh_key_free(key);
    if (code != SSH_OK)
        return std::nullopt;
    char *fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    question.fingerprint = QString::fromUtf8(fingerprint);
    ssh_string_free_char(fingerprint);
    return question;
}

std::optional<SshFailure> HostKeyCheck::askAndRemember(const HostKeyQuestion &question) const
{
    const std::optional<bool> accepted = m_questions.acceptHostKey(question);
    if (!accepted)
        return SshStepRunner::abandonedFailure();
    if (!*accepted)
        return hostKeyFailure(kRefused.arg(question.address).arg(question.port));
    if (ssh_session_update_known_hosts(m_session) != SSH_OK)
        return hostKeyFailure(kNotRemembered.arg(QString::fromUtf8(ssh_get_error(m_session))));
    return std::nullopt;
}
