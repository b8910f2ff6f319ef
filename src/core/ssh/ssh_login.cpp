/*
 * Takes one hop from its stored settings to an authenticated libssh session, or to the failure
 * that stopped it. The private key is parsed first, then the session gets its options, shakes
 * hands and has its host key checked, and only then are the key and the password offered. The
 * session is switched to non-blocking mode before the handshake, because the waiting is done by
 * SshStepRunner, which watches the time-out and the abandoned flag. A failure skips the remaining
 * steps.
 */
#include "core/ssh/ssh_login.h"

#include "core/ssh/host_key_check.h"
#include "core/ssh/ssh_authenticator.h"
#include "core/ssh/ssh_key_text.h"
#include "core/ssh/ssh_step_runner.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kBadOption = QStringLiteral("the connection could not be set up: %1");
const QString kHandshakeFailed = QStringLiteral("%1:%2: %3");
// libssh's own ciphers with AES-GCM first: machines with AES instructions (nearly every server) encrypt it for
// a fraction of ChaCha20-Poly1305's cost, and the server's share of that is what bulk output waits on.
constexpr char kCiphers[] = "aes128-gcm@openssh.com,aes256-gcm@openssh.com,chacha20-poly1305@openssh.com,"
                            "aes256-ctr,aes192-ctr,aes128-ctr";

} // namespace

// The questions and the flag are held by reference, so both must outlive this object.
SshLogin::SshLogin(QString knownHostsPath, const UserQuestions &questions, const std::atomic_bool &abandoned)
    : m_knownHostsPath(std::move(knownHostsPath)), m_questions(questions), m_abandoned(abandoned)
{
}

// Each step leaves its failure in one optional, and the next step runs only while that is empty.
// On success the session is returned still open; on failure it is freed here, so the caller gets
// either a session to free or a reason, never both.
std::variant<ssh_session, SshFailure> SshLogin::run(const SshHop &hop, qintptr transport,
                                                    const std::function<void()> &transportReady) const
{
    // Parsed before the session exists: an unreadable key ends the attempt without any network
    // traffic and with nothing to free. A hop without a key goes on with a null pointer.
    std::shared_ptr<ssh_key_struct> key;
    if (!hop.privateKey.isEmpty()) {
        Result<std::shared_ptr<ssh_key_struct>> parsed = SshKeyText::parse(hop.privateKey, hop.passphrase);
        if (!parsed)
            return SshFailure(SshFailure::Kind::Key, parsed.error());
        key = parsed.value();
    }
    ssh_session session = ssh_new();
    std::optional<SshFailure> failure = configure(session, hop, transport);
    if (!failure)
        failure = handshake(session, hop);
    if (!failure) {
        // Reached only once the handshake is done and the host key accepted, but before any login
        // is tried.
        transportReady();
        failure = SshAuthenticator(session, SshStepRunner(m_abandoned, kStepTimeoutMs), m_questions)
                      .authenticate(key, hop.password);
    }
    if (!failure)
        return session;
    ssh_disconnect(session);
    ssh_free(session);
    return *failure;
}

std::optional<SshFailure> SshLogin::configure(ssh_session session, const SshHop &hop, qintptr transport) const
{
    const bool off = false;
    // Typed keys go out at once instead of waiting for the reply to the one before.
    const int noDelay = 1;
    const int quiet = SSH_LOG_NOLOG;
    // libssh reads this option through a pointer to unsigned int, so the 16-bit port has to be
    // widened into a variable of that type.
    const unsigned int port = hop.port;
    // libssh counts this option in whole seconds: 15000 ms becomes 15.
    const long timeoutSeconds = kStepTimeoutMs / 1000;
    const QByteArray address = hop.address.toUtf8();
    const QByteArray user = hop.username.toUtf8();
    const QByteArray knownHosts = QFile::encodeName(m_knownHostsPath);
    const QByteArray ownFolder = QFile::encodeName(QFileInfo(m_knownHostsPath).absolutePath());
    QDir().mkpath(QFileInfo(m_knownHostsPath).absolutePath());
    // Only what the hop says: no ~/.ssh/config, no agent, no default identities, no /etc/ssh known hosts.
    const bool configured = ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &off) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &quiet) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_SSH_DIR, ownFolder.constData()) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData()) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.constData()) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_HOST, address.constData()) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_PORT, &port) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_USER, user.constData()) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeoutSeconds) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_NODELAY, &noDelay) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_CIPHERS_S_C, kCiphers) == SSH_OK
        && ssh_options_set(session, SSH_OPTIONS_CIPHERS_C_S, kCiphers) == SSH_OK;
    // The chain stops at the first option libssh refuses, so the session's error text belongs to
    // that one.
    if (!configured)
        return SshFailure(SshFailure::Kind::Network, kBadOption.arg(QString::fromUtf8(ssh_get_error(session))));
    // Without a transport libssh opens the TCP connection itself, to the host and port set above;
    // with one it speaks over the given descriptor.
    if (transport != kNoTransport) {
        const socket_t handle = socket_t(transport);
        ssh_options_set(session, SSH_OPTIONS_FD, &handle);
    }
    // From here on calls return SSH_AGAIN instead of waiting, which the retry loop in handshake()
    // relies on.
    ssh_set_blocking(session, 0);
    return std::nullopt;
}

std::optional<SshFailure> SshLogin::handshake(ssh_session session, const SshHop &hop) const
{
    // A failure in this variant means the waiting ended early (time-out or abandoned); an int is
    // libssh's own verdict, which may still be an error.
    const std::variant<int, SshFailure> code =
        SshStepRunner(m_abandoned, kStepTimeoutMs).run([session] { return ssh_connect(session); }, SSH_AGAIN);
    if (const auto *failure = std::get_if<SshFailure>(&code))
        return *failure;
    if (std::get<int>(code) != SSH_OK) {
        const QString reason = kHandshakeFailed.arg(hop.address).arg(hop.port).arg(QString::fromUtf8(ssh_get_error(session)));
        return SshFailure(SshFailure::Kind::Network, reason);
    }
    // The server's key is known only after the key exchange, and it is judged before any
    // credentials go out.
    return HostKeyCheck(session, m_questions).verify(hop.address, hop.port);
}
