// SFTP transfers of one file through our client beside OpenSSH's sftp client, in one run against one sshd:
// a download and an upload each, and the shell of the same connection typed into while ours run.
#include "bench_peers.h"
#include "bench_session_world.h"
#include "core/ssh/ssh_connection.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr char kUsage[] =
    "usage: sftp_bench [MiB]\n"
    "  Makes a file of MiB (1024 by default), starts an sshd on 127.0.0.1 and copies the file down and up\n"
    "  through our SFTP client and through OpenSSH's sftp (batch mode, its login time taken off), printing\n"
    "  sftp_down, sftp_up, openssh_down, openssh_up in MB/s (10^6 bytes, the better of two turns each) and\n"
    "  the ratios. While ours run, a key\n"
    "  is typed into the shell of the same connection every 100 ms: echo_during_transfer is the slowest echo\n"
    "  (echo_during_download and echo_during_upload apart).\n";
constexpr int kTimeoutMs = 900000;
constexpr int kKeyEveryMs = 100;
constexpr int kRounds = 2;

// The constant false lets run print its reason and leave in one statement; main turns that into
// exit status 1.
bool fail(const QString &why)
{
    std::fprintf(stderr, "sftp_bench: %s\n", qPrintable(why));
    return false;
}

// The condition is tested before the deadline, so one that already holds returns true without
// turning the event loop, and one that comes true in the last pass still counts. Conditions run on
// every pass and should be cheap.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = kTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Fills one 1 MiB block with random words and writes it once per mebibyte, so a large file costs
// no more memory than a small one. The fixed seed gives the same bytes on every run, and random
// content leaves compression nothing to gain.
bool makeFile(const QString &path, qint64 mebibytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (qint64 at = 0; at < block.size(); at += 4) {
        const quint32 word = random.generate();
        memcpy(block.data() + at, &word, 4);
    }
    for (qint64 i = 0; i < mebibytes; ++i) {
        // Stamps the block number over the first eight bytes so that no two blocks are alike:
        // block 12 starts with 00000012. A block lost or swapped in a copy therefore changes the
        // digest. Eight bytes replace eight, which keeps the block at its size.
        block.replace(0, 8, QByteArray::number(i).rightJustified(8, '0'));
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Reads the file through the hash rather than into memory. A file that cannot be opened or read
// gives an empty array, which differs from any real SHA-256 digest of 32 bytes, so a copy that
// never arrived fails the comparison in run.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// Seconds of one sftp batch run.
double opensshSeconds(const SshdFixture &sshd, const QString &batch)
{
    QTemporaryDir folder;
    QFile commands(folder.filePath(QStringLiteral("batch")));
    if (!commands.open(QIODevice::WriteOnly))
        return -1;
    commands.write(batch.toUtf8() + "\n");
    // Closing flushes the buffered commands to disk; sftp opens the file by name and has to find
    // them there.
    commands.close();
    QProcess sftp;
    sftp.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    // The server's host key is new to this machine, so checking is off and the known hosts go to
    // /dev/null, leaving the user's own list alone. BatchMode makes a refused key an error instead
    // of a password prompt that nobody would answer.
    sftp.start(QStringLiteral("sftp"), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
                                        QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                                        QStringLiteral("-o"), QStringLiteral("BatchMode=yes"), QStringLiteral("-i"),
                                        sshd.clientKeyPath(), QStringLiteral("-P"), QString::number(sshd.port()),
                                        QStringLiteral("-b"), commands.fileName(),
                                        TestAccount::currentUser() + "@" + SshdFixture::host()});
    // Blocks without turning our event loop, so our own client stands still during OpenSSH's turn.
    sftp.waitForFinished(kTimeoutMs);
    // The time covers program start and login as well as the copy; run subtracts the login part.
    // In batch mode sftp stops with a non-zero status when a transfer command fails, which becomes
    // -1 here.
    return sftp.exitCode() == 0 ? clock.nsecsElapsed() / 1e9 : -1;
}

// Types into the shell while a copy runs; the slowest echo in milliseconds.
class EchoProbe
{
public:
    // The connected lambda holds this probe and stays connected as long as the client lives, so no
    // shell output may be delivered once the probe is gone.
    explicit EchoProbe(SshConnection &client) : m_client(client)
    {
        QObject::connect(&client, &SshConnection::shellOutput, [this](const QByteArray &) {
            // The first output after a key is taken as its echo, and output with no key
            // outstanding is ignored. Invalidating the timer marks the key as answered, which lets
            // runUntil type the next one.
            if (m_sent.isValid()) {
                m_slowest = std::max(m_slowest, m_sent.nsecsElapsed() / 1e6);
                m_sent.invalidate();
            }
        });
    }

    // Runs the event loop until finished says so, typing a key (and taking it back) every 100 ms.
    bool runUntil(const std::function<bool()> &finished)
    {
        QElapsedTimer sinceKey;
        sinceKey.start();
        bool forward = true;
        return waitFor([&] {
            const bool done = finished();
            // One key is outstanding at a time. After an echo of 250 ms the next key goes out at
            // once, since the 100 ms have long passed; a copy that ends within the first 100 ms
            // types no key and leaves the slowest echo at 0.
            if (!done && !m_sent.isValid() && sinceKey.elapsed() >= kKeyEveryMs) {
                // Started before the write, so time spent inside writeShell counts towards the
                // echo.
                m_sent.start();
                // An x and then the delete character, in turn, so the shell's input line does not
                // grow during a long copy.
                m_client.writeShell(forward ? QByteArray("x") : QByteArray("\x7f"));
                forward = !forward;
                sinceKey.restart();
            }
            // The last key's echo is waited for here: the event loop may not run again until after OpenSSH's
            // turn, which would count as its delay.
            return done && !m_sent.isValid();
        });
    }

    // The slowest echo so far, and a fresh start for the next copy.
    double takeSlowest() { return std::exchange(m_slowest, 0.0); }

private:
    SshConnection &m_client;
    // Valid exactly while a typed key waits for its echo.
    QElapsedTimer m_sent;
    double m_slowest = 0;
};

// Starts the server, logs in once with the fixture's key, opens a shell and SFTP on that
// connection, then times the copies. The first step that fails prints its reason and ends the run
// with false, before any figures are printed.
bool run(qint64 mebibytes)
{
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started)
        return fail(started.error());
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    if (!makeFile(source, mebibytes))
        return fail(QStringLiteral("cannot write ") + source);
    const QByteArray digest = digestOf(source);
    // Sizes are given in MiB but rates in units of 10^6 bytes: 1024 MiB is about 1073.7 MB.
    const double megabytes = double(mebibytes) * 1048576.0 / 1e6;

    SshPrompts prompts;
    prompts.askHostKey = [](const HostKeyQuestion &, std::function<void(bool)> answer) { answer(true); };
    SshConnection client(folder.filePath(QStringLiteral("known_hosts")), prompts);
    std::optional<SshFailure> failure;
    bool authenticated = false;
    QObject::connect(&client, &SshConnection::failed, [&](const SshFailure &why) { failure = why; });
    QObject::connect(&client, &SshConnection::authenticated, [&] { authenticated = true; });
    SshHop hop;
    hop.name = QStringLiteral("bench");
    hop.address = SshdFixture::host();
    hop.port = sshd.port();
    hop.username = TestAccount::currentUser();
    QFile key(sshd.clientKeyPath());
    if (!key.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("no client key"));
    hop.privateKey = QString::fromUtf8(key.readAll());
    client.open(hop);
    // A failure ends the wait as well as a login does, so a refused key is reported at once; a
    // timeout leaves both unset and gives the plain text.
    if (!waitFor([&] { return authenticated || failure; }) || failure)
        return fail(failure ? failure->reason() : QStringLiteral("no login"));
    // An empty optional means no answer yet, which keeps it apart from an answer that reports
    // failure. Both are filled before the check below looks into them.
    std::optional<Status> shell;
    std::optional<Status> sftp;
    client.openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status opened) { shell = opened; });
    client.openSftp([&](Status opened) { sftp = opened; });
    if (!waitFor([&] { return shell && sftp; }) || !shell->ok() || !sftp->ok())
        return fail(QStringLiteral("no shell or SFTP"));
    // The prompt first: the login's own output is not an echo.
    QElapsedTimer quiet;
    quiet.start();
    QObject::connect(&client, &SshConnection::shellOutput, [&](const QByteArray &) { quiet.restart(); });
    // Each output restarts the clock, so this ends after a full second of silence: output at 300
    // ms and 900 ms ends it just past 1900 ms.
    waitFor([&] { return quiet.elapsed() > 1000; });

    EchoProbe probe(client);
    // Returns MB/s, or -1 when the copy fails or times out. The callers keep the larger value, so
    // -1 never replaces a rate, and the digest check that follows reports the failure.
    const auto copy = [&](bool up, const QString &from, const QString &to) {
        std::optional<Status> done;
        QElapsedTimer clock;
        double seconds = 0;
        const auto finished = [&](Status status) {
            done = status;
            // Taken in the completion itself, because runUntil may go on waiting for the last
            // key's echo and that wait is not part of the copy.
            seconds = clock.nsecsElapsed() / 1e9;
        };
        clock.start();
        if (up)
            client.upload(from, to, [](qint64) {}, finished);
        else
            client.download(from, to, [](qint64) {}, finished);
        if (!probe.runUntil([&] { return done.has_value(); }) || !done->ok())
            return -1.0;
        return megabytes / seconds;
    };
    // The server runs on this machine, so its paths are local ones: the file to download is placed
    // with a plain copy, and uploads can be checked by reading them directly.
    const QString remote = folder.filePath(QStringLiteral("remote.bin"));
    if (!QFile::copy(source, remote))
        return fail(QStringLiteral("cannot copy the source"));
    // A batch that only asks for the working directory costs little more than the login. With 0.4
    // s here, a later run of 2.9 s counts as 2.5 s of copying.
    const double login = opensshSeconds(sshd, QStringLiteral("pwd"));
    if (login < 0)
        return fail(QStringLiteral("OpenSSH's sftp cannot log in"));
    const auto landed = [&](const char *name) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const bool whole = digestOf(path) == digest;
        // Removed whether or not it matched, so a file from the first round cannot pass for the
        // second round's copy.
        QFile::remove(path);
        return whole;
    };
    // Each side runs twice, taking turns, and keeps its better run: the machine's other work comes and goes.
    double down = 0, up = 0, opensshDown = 0, opensshUp = 0, echoDown = 0, echoUp = 0;
    for (int round = 0; round < kRounds; ++round) {
        down = std::max(down, copy(false, remote, folder.filePath(QStringLiteral("down.bin"))));
        if (!landed("down.bin"))
            return fail(QStringLiteral("our download failed"));
        // Taken right after the download so that the upload starts from zero. Rates keep the
        // better round, echoes the worse one.
        echoDown = std::max(echoDown, probe.takeSlowest());
        // A failed run returns -1, which makes the divisor and so the rate negative; max drops it
        // and the check below reports the missing or damaged file.
        opensshDown = std::max(opensshDown, megabytes / (opensshSeconds(sshd, QStringLiteral("get %1 %2").arg(remote, folder.filePath("odown.bin"))) - login));
        if (!landed("odown.bin"))
            return fail(QStringLiteral("OpenSSH's download failed"));
        up = std::max(up, copy(true, source, folder.filePath(QStringLiteral("up.bin"))));
        if (!landed("up.bin"))
            return fail(QStringLiteral("our upload failed"));
        echoUp = std::max(echoUp, probe.takeSlowest());
        opensshUp = std::max(opensshUp, megabytes / (opensshSeconds(sshd, QStringLiteral("put %1 %2").arg(source, folder.filePath("oup.bin"))) - login));
        if (!landed("oup.bin"))
            return fail(QStringLiteral("OpenSSH's upload failed"));
    }
    std::printf("sftp_down: %.1f MB/s\nsftp_up: %.1f MB/s\nopenssh_down: %.1f MB/s\nopenssh_up: %.1f MB/s\n"
                "sftp_down_ratio: %.2f x\nsftp_up_ratio: %.2f x\necho_during_transfer: %.1f ms\n"
                "echo_during_download: %.1f ms\necho_during_upload: %.1f ms\n",
                down, up, opensshDown, opensshUp, down / opensshDown, up / opensshUp, std::max(echoDown, echoUp),
                echoDown, echoUp);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Starts as true so that the default size, which is not parsed, passes the check below;
    // toLongLong clears it for text that is no number.
    bool number = true;
    const qint64 mebibytes = arguments.size() > 1 ? arguments.at(1).toLongLong(&number) : 1024;
    if (!number || mebibytes <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!BenchPeers::present("sftp_bench", {"sftp"}))
        return 1;
    return run(mebibytes) ? 0 : 1;
}
