#pragma once

#include "base/result.h"
#include "peer_process.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// OpenSSH's sshd on 127.0.0.1 and a free port, with its own config, fresh host keys and a client key that
// logs in as the current user and as the test account (TestAccount). Password and keyboard-interactive
// logins work only when TestAccount::passwordLoginsAvailable() says so. Several fixtures run side by side,
// which is how a jump chain is built. sshd's log (LogLevel VERBOSE) is in logPath(), for diagnosing failures.
// sshd stops, and its folder goes, with the fixture.
class SshdFixture
{
public:
    SshdFixture() = default;
    ~SshdFixture();
    SshdFixture(const SshdFixture &) = delete;
    SshdFixture &operator=(const SshdFixture &) = delete;

    // Before start(): a server without the SFTP subsystem, which refuses every SFTP client.
    void setSftpEnabled(bool enabled);
    // Before start(): the SFTP subsystem runs this shell command instead of the built-in server.
    void setSftpCommand(const QString &command);
    // Before start(): the shells get a HOME of the fixture's own, so tests that write files under "~"
    // (the history files) never meet those of tests running beside them.
    void setOwnHome(bool own);
    // Before start(): the server's GatewayPorts ("no" unless set).
    void setGatewayPorts(const QString &value);
    Status start();
    // The same address and port with freshly generated host keys, as a reinstalled server looks.
    Status restartWithNewHostKey();
    void stop();
    bool isRunning() const;
    // Stops (SIGSTOP) sshd and every process it started, its sessions included, as a server that hangs;
    // resume() lets them go on.
    void pause();
    void resume();

    static QString host();
    quint16 port() const;
    // sshd's own process; the sessions it serves are started under it.
    qint64 processId() const;
    // Of the Ed25519 host key, the one libssh and OpenSSH clients choose first.
    QString hostKeyFingerprint() const;
    QString hostPublicKeyPath() const;
    QString clientKeyPath() const;
    QString logPath() const;
    QString log() const;
    // Lets one more public key (OpenSSH text) log in as the user.
    Status authorizeKey(const QString &user, const QByteArray &publicKey);

private:
    QString filePath(const QString &name) const;
    Status prepareFolder();
    Status authorizeClientKey(const QString &user);
    Status makeHostKeys();
    Status launch(quint16 port);
    Status waitUntilListening(qint64 logOffset);

    QTemporaryDir m_folder;
    PeerProcess m_process;
    quint16 m_port = 0;
    QString m_hostKeyFingerprint;
    QList<qint64> processTree() const;

    bool m_sftp = true;
    QString m_sftpCommand;
    bool m_ownHome = false;
    QString m_gatewayPorts = QStringLiteral("no");
    bool m_paused = false;
};
