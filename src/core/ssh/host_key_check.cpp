/*
 * Decides whether the host key of a connected session is accepted, and gives a failure when it is
 * not. verify first describes the key the server offered, then lets libssh look it up in
 * known_hosts; a match ends there, and other lookup results except an error lead to a question for
 * the user. A yes rewrites the file without this server's old lines if the key changed, then has
 * libssh add the new one. The session must have exchanged keys before verify is called, since the
 * offered key is read from it.
 */
#include "core/ssh/host_key_check.h"

#include "core/ssh/ssh_step_runner.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr quint16 kStandardPort = 22;

const QString kChanged = QStringLiteral("%1 的主机密钥与先前接受的不同，可能有人冒充该服务器，也可能服务器更换了密钥。"
                                        "原指纹：%2；新指纹：%3；已接受的密钥保存在 %4");
const QString kRefused = QStringLiteral("已拒绝 %1 的主机密钥");
const QString kUnreadable = QStringLiteral("无法读取服务器的主机密钥：%1");
const QString kNotRemembered = QStringLiteral("无法记住已接受的主机密钥：%1");
const QString kFingerprintSeparator = QStringLiteral("、");

SshFailure hostKeyFailure(const QString &text)
{
    return SshFailure(SshFailure::Kind::HostKey, text);
}

// Gives nothing when the key cannot be hashed. The hash and the printed text are both allocated by
// libssh, so each is released here once its content has been used or copied.
std::optional<QString> fingerprintOf(ssh_key key)
{
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return std::nullopt;
    char *fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    const QString text = QString::fromUtf8(fingerprint);
    ssh_string_free_char(fingerprint);
    return text;
}

// The server as known_hosts lines name it.
QByteArray knownHostsName(const HostKeyQuestion &question)
{
    // Port 22 gives the bare address, as in example.org; port 2222 gives [example.org]:2222. The
    // name must have this form for libssh to match it against a line.
    if (question.port == kStandardPort)
        return question.address.toUtf8();
    return QStringLiteral("[%1]:%2").arg(question.address).arg(question.port).toUtf8();
}

// The known_hosts file split into the keys accepted for one server and every other line.
struct KnownHosts
{
    QStringList fingerprints;
    QByteArrayList otherLines;
};

KnownHosts readKnownHosts(const HostKeyQuestion &question)
{
    KnownHosts known;
    QFile file(question.knownHostsFile);
    // A file that cannot be opened reads as one without keys; verify still treats the key as
    // changed if libssh reported it so.
    if (!file.open(QIODevice::ReadOnly))
        return known;
    const QByteArray name = knownHostsName(question);
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        ssh_knownhosts_entry *entry = nullptr;
        // A line counts for this server when libssh parses it and its host part matches the name.
        // Blank lines, comments and lines for other hosts fall through to the branch below.
        const bool names = !trimmed.isEmpty() && !trimmed.startsWith('#')
            && ssh_known_hosts_parse_line(name.constData(), trimmed.constData(), &entry) == SSH_OK && entry;
        // A matching key that cannot be hashed still adds an empty string, so the list is not
        // empty and keyChanged stays true.
        if (names)
            known.fingerprints.append(fingerprintOf(entry->publickey).value_or(QString()));
        else if (!line.isEmpty())
            known.otherLines.append(line);
        SSH_KNOWNHOSTS_ENTRY_FREE(entry);
    }
    return known;
}

bool writeLines(const QString &path, const QByteArrayList &lines)
{
    // QSaveFile writes to a temporary file and puts it in place on commit. A failed write makes
    // commit return false and leaves the old file as it was, which is why the single writes are
    // not checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &line : lines)
        file.write(line + '\n');
    return file.commit();
}

QString knownHostsFileOf(ssh_session session)
{
    char *path = nullptr;
    if (ssh_options_get(session, SSH_OPTIONS_KNOWNHOSTS, &path) != SSH_OK)
        return {};
    const QString text = QString::fromUtf8(path);
    ssh_string_free_char(path);
    return text;
}

} // namespace

std::optional<SshFailure> HostKeyCheck::verify(const QString &address, quint16 port) const
{
    std::optional<HostKeyQuestion> question = describe(address, port);
    if (!question)
        return hostKeyFailure(kUnreadable.arg(QString::fromUtf8(ssh_get_error(m_session))));
    switch (ssh_session_is_known_server(m_session)) {
    case SSH_KNOWN_HOSTS_OK:
        return std::nullopt;
    // OTHER means that known_hosts holds a key of another type for this server. It is handled like
    // a changed key, so the user sees the earlier fingerprints instead of a first contact.
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        question->previousFingerprints = readKnownHosts(*question).fingerprints;
        // The library found an entry that this reading missed: still a changed key, never a first contact.
        if (question->previousFingerprints.isEmpty())
            question->previousFingerprints.append(QString());
        return askAndRemember(*question);
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
        return askAndRemember(*question);
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    return hostKeyFailure(kUnreadable.arg(QString::fromUtf8(ssh_get_error(m_session))));
}

QString HostKeyCheck::changedKeyRefusal(const HostKeyQuestion &question)
{
    // One call with four arguments fills the places in a single pass, so a percent sign in the
    // file path is not taken for another placeholder.
    return kChanged.arg(question.serverText(), question.previousFingerprints.join(kFingerprintSeparator),
                        question.fingerprint, question.knownHostsFile);
}

std::optional<HostKeyQuestion> HostKeyCheck::describe(const QString &address, quint16 port) const
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(m_session, &key) != SSH_OK)
        return std::nullopt;
    const QString keyType = QString::fromUtf8(ssh_key_type_to_char(ssh_key_type(key)));
    const std::optional<QString> fingerprint = fingerprintOf(key);
    // The key is released before the fingerprint is tested, so both ways out free it; the type and
    // fingerprint are copies by then.
    ssh_key_free(key);
    if (!fingerprint)
        return std::nullopt;
    return HostKeyQuestion{address, port, keyType, *fingerprint, {}, knownHostsFileOf(m_session)};
}

std::optional<SshFailure> HostKeyCheck::askAndRemember(const HostKeyQuestion &question) const
{
    const std::optional<bool> accepted = m_questions.acceptHostKey(question);
    if (!accepted)
        return SshStepRunner::abandonedFailure();
    if (!*accepted)
        return hostKeyFailure(question.keyChanged() ? changedKeyRefusal(question) : kRefused.arg(question.serverText()));
    // The keys accepted before are dropped: the library would go on trusting any of them.
    const bool forgotten =
        !question.keyChanged() || writeLines(question.knownHostsFile, readKnownHosts(question).otherLines);
    // The rewrite has to come before the update, which adds the new key to the file. If the
    // rewrite fails, the update is skipped.
    if (!forgotten || ssh_session_update_known_hosts(m_session) != SSH_OK)
        return hostKeyFailure(kNotRemembered.arg(QString::fromUtf8(ssh_get_error(m_session))));
    return std::nullopt;
}
