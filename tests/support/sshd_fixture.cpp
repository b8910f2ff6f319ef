/*
 * Runs a private sshd for tests, from making its keys to waiting until it listens. start()
 * prepares the folder once, makes host keys and then tries free ports until launch() finds the
 * listening line in the log. launch() writes the configuration from the current settings, so a
 * setter called while the server runs has no effect until the next launch. The log grows across
 * launches, which is why each one remembers where its own output begins.
 */
#include "sshd_fixture.h"

#include "ssh_keygen.h"
#include "sshd_config.h"
#include "test_account.h"

#include <csignal>

#include <QDeadlineTimer>
#include <QMultiMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

namespace {

const QString kSshd = QStringLiteral("/usr/sbin/sshd");
const QString kHost = QStringLiteral("127.0.0.1");
const QString kEd25519HostKey = QStringLiteral("host_ed25519");
const QString kRsaHostKey = QStringLiteral("host_rsa");
const QString kClientKey = QStringLiteral("client_ed25519");
const QString kConfig = QStringLiteral("sshd_config");
const QString kHome = QStringLiteral("home");
const QString kLog = QStringLiteral("sshd.log");
constexpr int kLaunchAttempts = 5;
constexpr int kStartTimeoutMs = 10000;
constexpr int kPollMs = 20;

// The port is free when we look; another process may still take it before sshd binds, hence the retries.
Result<quint16> pickFreePort()
{
    // Port 0 lets the system choose. The probe closes when it leaves scope, which gives the port
    // back for sshd to bind.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return Result<quint16>::failure(QStringLiteral("no free port: ") + probe.errorString());
    return probe.serverPort();
}

// sshd reads the authorized keys as the logged-in user, so the test account must be able to reach them.
bool makeReadableByAll(const QString &path)
{
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // A folder needs the execute bit to be entered, so a file ends up as octal 0644 and a folder
    // as 0755.
    if (QFileInfo(path).isDir())
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(path, permissions);
}

} // namespace

void SshdFixture::setSftpEnabled(bool enabled)
{
    m_sftp = enabled;
}

void SshdFixture::setOwnHome(bool own)
{
    m_ownHome = own;
}

void SshdFixture::setGatewayPorts(const QString &value)
{
    m_gatewayPorts = value;
}

void SshdFixture::setSftpCommand(const QString &command)
{
    m_sftpCommand = command;
}

QList<qint64> SshdFixture::processTree() const
{
    QList<qint64> tree;
    if (!isRunning())
        return tree;
    tree.append(processId());
    QMultiMap<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!numeric || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, so the fields are counted from its end.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), pid);
    }
    // The list grows while it is walked, so it is read by index. With sshd as 10, its child 11 and
    // that one's child 12, visiting 10 adds 11, and visiting 11 adds 12.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree.append(children.values(tree.at(i)));
    return tree;
}

void SshdFixture::pause()
{
    // A process held by SIGSTOP still counts as running for QProcess, so resume() can collect the
    // tree again in the same way.
    for (const qint64 pid : processTree())
        ::kill(pid_t(pid), SIGSTOP);
    m_paused = true;
}

void SshdFixture::resume()
{
    // Reads and clears the flag in one step, so without a pause() before it this does nothing and
    // stop() can call it unconditionally.
    if (!std::exchange(m_paused, false))
        return;
    for (const qint64 pid : processTree())
        ::kill(pid_t(pid), SIGCONT);
}

Status SshdFixture::start()
{
    // A running server keeps its port and keys, and the call counts as a success.
    if (isRunning())
        return {};
    if (Status prepared = prepareFolder(); !prepared)
        return prepared;
    if (Status keys = makeHostKeys(); !keys)
        return keys;
    Status launched = Status::failure(QStringLiteral("sshd was not started"));
    // A failed launch, whatever its reason, is tried again on a new port, and the last failure is
    // the one returned. Finding no port ends the attempts at once.
    for (int attempt = 0; attempt < kLaunchAttempts && !launched; ++attempt) {
        const Result<quint16> port = pickFreePort();
        if (!port)
            return Status::failure(port.error());
        launched = launch(port.value());
    }
    return launched;
}

Status SshdFixture::restartWithNewHostKey()
{
    if (m_port == 0)
        return Status::failure(QStringLiteral("sshd was never started"));
    // The old server must let go of the port before the new one binds it. There is one attempt
    // only, because moving to another port would no longer look like the same server.
    stop();
    if (Status keys = makeHostKeys(); !keys)
        return keys;
    return launch(m_port);
}

SshdFixture::~SshdFixture()
{
    stop();
}

void SshdFixture::stop()
{
    // A process held by SIGSTOP acts on SIGTERM only once it is continued, so the tree is resumed
    // before the process object goes.
    resume();
    m_process.reset();
}

bool SshdFixture::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString SshdFixture::host()
{
    return kHost;
}

quint16 SshdFixture::port() const
{
    return m_port;
}

qint64 SshdFixture::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

QString SshdFixture::hostKeyFingerprint() const
{
    return m_hostKeyFingerprint;
}

QString SshdFixture::hostPublicKeyPath() const
{
    return filePath(kEd25519HostKey + ".pub");
}

QString SshdFixture::clientKeyPath() const
{
    return filePath(kClientKey);
}

QString SshdFixture::logPath() const
{
    return filePath(kLog);
}

QString SshdFixture::log() const
{
    QFile file(logPath());
    // The text is empty when the log cannot be opened, as before the first launch.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString SshdFixture::filePath(const QString &name) const
{
    return m_folder.filePath(name);
}

Status SshdFixture::prepareFolder()
{
    if (!m_folder.isValid())
        return Status::failure(QStringLiteral("no temporary folder: ") + m_folder.errorString());
    // An existing client key marks a folder prepared by an earlier start, so that key and the
    // authorized files stay valid across restarts.
    if (QFile::exists(clientKeyPath()))
        return {};
    const QString keysFolder = SshdConfig::authorizedKeysFolder(m_folder.path());
    if (!QDir().mkpath(keysFolder) || !makeReadableByAll(m_folder.path()) || !makeReadableByAll(keysFolder))
        return Status::failure(QStringLiteral("cannot prepare ") + keysFolder);
    // Whichever account logs in writes its files there.
    const QString home = filePath(kHome);
    // QFileDevice::Permissions has one hex digit each for owner, user, group and other, so 0x7777
    // is octal 0777 on disk.
    if (!QDir().mkpath(home) || !QFile::setPermissions(home, QFileDevice::Permissions(0x7777)))
        return Status::failure(QStringLiteral("cannot prepare ") + home);
    if (Status key = SshKeygen::generate(clientKeyPath(), SshKeygen::Type::Ed25519); !key)
        return key;
    if (Status own = authorizeClientKey(TestAccount::currentUser()); !own)
        return own;
    // The second file is written only for a different account. QFile::copy does not overwrite, so
    // copying twice under one name would fail.
    if (!TestAccount::exists() || TestAccount::name() == TestAccount::currentUser())
        return {};
    return authorizeClientKey(TestAccount::name());
}

Status SshdFixture::authorizeClientKey(const QString &user)
{
    const QString target = SshdConfig::authorizedKeysFolder(m_folder.path()) + '/' + user;
    if (!QFile::copy(clientKeyPath() + ".pub", target) || !makeReadableByAll(target))
        return Status::failure(QStringLiteral("cannot write ") + target);
    return {};
}

Status SshdFixture::authorizeKey(const QString &user, const QByteArray &publicKey)
{
    QFile file(SshdConfig::authorizedKeysFolder(m_folder.path()) + '/' + user);
    // Appending keeps the keys already in the file working. The bytes go in as given, so the text
    // must bring its own line end if another key is to follow.
    if (!file.open(QIODevice::Append) || file.write(publicKey) < 0)
        return Status::failure(file.fileName() + ": " + file.errorString());
    return {};
}

Status SshdFixture::makeHostKeys()
{
    if (Status ed25519 = SshKeygen::generate(filePath(kEd25519HostKey), SshKeygen::Type::Ed25519); !ed25519)
        return ed25519;
    if (Status rsa = SshKeygen::generate(filePath(kRsaHostKey), SshKeygen::Type::Rsa); !rsa)
        return rsa;
    const Result<QString> fingerprint = SshKeygen::fingerprint(hostPublicKeyPath());
    if (!fingerprint)
        return Status::failure(fingerprint.error());
    // Set only after both keys were made and the fingerprint was read, so a failure on the way
    // leaves the earlier value.
    m_hostKeyFingerprint = fingerprint.value();
    return {};
}

Status SshdFixture::launch(quint16 port)
{
    const bool root = TestAccount::runningAsRoot();
    const SshdConfig config(m_folder.path(), port, {filePath(kEd25519HostKey), filePath(kRsaHostKey)},
                            {.usePam = root, .sftp = m_sftp, .sftpCommand = m_sftpCommand,
                             .home = m_ownHome ? filePath(kHome) : QString(), .gatewayPorts = m_gatewayPorts});
    if (Status written = config.writeTo(filePath(kConfig)); !written)
        return written;
    // sshd's privilege separation needs this folder; it is not there on a machine where sshd never ran.
    if (root)
        QDir().mkpath(QStringLiteral("/run/sshd"));

    // Without this offset, restarting on the same port would find the previous launch's listening
    // line and report success too early. The size is 0 when there is no log yet.
    const qint64 logOffset = QFileInfo(logPath()).size();
    m_process = makePeerProcess();
    m_process->setStandardOutputFile(logPath(), QIODevice::Append);
    m_process->setStandardErrorFile(logPath(), QIODevice::Append);
    // In the foreground (-D), logging to standard error (-e), which goes to the log file.
    m_process->start(kSshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), filePath(kConfig)});
    // Set before the wait, because waitUntilListening() builds the line it looks for from m_port.
    m_port = port;
    const Status listening = waitUntilListening(logOffset);
    if (!listening)
        stop();
    return listening;
}

Status SshdFixture::waitUntilListening(qint64 logOffset)
{
    const QByteArray ready = QStringLiteral("Server listening on %1 port %2.").arg(kHost).arg(m_port).toLatin1();
    QFile file(logPath());
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        if (file.open(QIODevice::ReadOnly) && file.seek(logOffset) && file.readAll().contains(ready))
            return {};
        file.close();
        // An sshd that exits early is reported right away with this launch's output, instead of
        // after the full ten seconds.
        if (m_process->state() == QProcess::NotRunning)
            return Status::failure(QStringLiteral("sshd exited: ") + log().mid(logOffset));
        // Serves as the pause between two looks at the log: at most 20 ms, and shorter if sshd
        // exits meanwhile.
        m_process->waitForFinished(kPollMs);
    }
    return Status::failure(QStringLiteral("sshd did not start listening in time: ") + log().mid(logOffset));
}
