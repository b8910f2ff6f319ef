// A local forward of our SSH client beside OpenSSH's `ssh -N -L`, in one run against one sshd: the same
// bytes from a client here, through the forward's listener and a direct-tcpip channel, to a sink here.
#include "bench_peers.h"
#include "bench_session_world.h"
#include "core/ssh/ssh_connection.h"
#include "openssh_client.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"
#include "vt_payloads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr char kUsage[] =
    "usage: tunnel_bench [MiB]\n"
    "  Starts an sshd on 127.0.0.1 (run as root: key login as root), sends MiB (1024 by default) of random\n"
    "  bytes from a socket here through a local forward to a sink here, once through our client's forward\n"
    "  and once through `ssh -N -L` of OpenSSH, and prints tunnel and openssh_tunnel in MB/s (10^6 bytes),\n"
    "  their ratio, and tunnel_rss: the most this process's resident memory rose above its idle size while\n"
    "  our forward carried the bytes (the sender and the sink here hold at most a few MiB).\n";
// Ten minutes, used for each wait in this program.
constexpr int kTimeoutMs = 600000;
constexpr qint64 kChunk = 1024 * 1024;
// The sender keeps at most this much queued in its socket.
constexpr qint64 kSendAhead = 4 * kChunk;
// The peak is the highest sample, so a rise that comes and goes between two samples is not seen.
constexpr int kRssSampleMs = 20;
const QString kLoopback = QStringLiteral("127.0.0.1");

// Gives false, so that run can print the reason and leave in one statement.
bool fail(const QString &why)
{
    std::fprintf(stderr, "tunnel_bench: %s\n", qPrintable(why));
    return false;
}

bool waitFor(const std::function<bool()> &condition)
{
    return BenchSessionWorld::waitFor(condition, kTimeoutMs);
}

// Resident memory of this process in KiB (Linux).
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line looks like "VmRSS:   12345 kB"; past the six characters of the label and the
        // blanks, the first word is the number.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Counts what its connections bring and throws it away.
class Sink
{
public:
    Sink()
    {
        // Port 0 lets the system choose a free one, which port() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                // With a bounded buffer TCP holds the sender back when the sink falls behind.
                // Unbounded, the bytes could pile up in this process and count as memory of the
                // forward.
                peer->setReadBufferSize(kChunk);
                QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { received += peer->readAll().size(); });
                // Deleted later, as the socket is still sending its own signal here.
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    qint64 received = 0;

private:
    QTcpServer m_server;
};

// Seconds to carry `total` bytes into port and out at the sink, the peak rise of resident memory meanwhile.
struct Carried
{
    double seconds = 0;
    qint64 peakRiseKiB = 0;
};

std::optional<Carried> carry(quint16 port, Sink &sink, qint64 total)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    // The fixed seed gives both forwards the same bytes. The range is counted in 32-bit words: 1
    // MiB is 262144 of them.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(chunk.data()), kChunk / qsizetype(sizeof(quint32)));
    // Both forwards end at the same sink, so without this the second carry would be done at once
    // with the bytes of the first.
    sink.received = 0;
    // Read after the chunk is filled, so the chunk's own memory is not part of the rise.
    const qint64 idle = residentKiB();
    Carried carried;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { carried.peakRiseKiB = std::max(carried.peakRiseKiB, residentKiB() - idle); });
    sampler.start(kRssSampleMs);
    QTcpSocket sender;
    qint64 sent = 0;
    const auto refill = [&] {
        // Called on connecting and again whenever the socket has passed bytes on, so the queue is
        // topped up rather than given everything at once. Whole chunks add up to exactly the
        // total, because run makes it a multiple of kChunk.
        while (sent < total && sender.bytesToWrite() < kSendAhead) {
            sender.write(chunk);
            sent += kChunk;
        }
    };
    QObject::connect(&sender, &QTcpSocket::connected, refill);
    QObject::connect(&sender, &QTcpSocket::bytesWritten, refill);
    QElapsedTimer timer;
    timer.start();
    sender.connectToHost(QHostAddress::LocalHost, port);
    // A connection that is refused or breaks ends the wait too, instead of using up the time
    // limit. The count of bytes then tells success from failure.
    if (!waitFor([&] { return sink.received >= total || sender.state() == QAbstractSocket::UnconnectedState; }) ||
        sink.received < total)
        return std::nullopt;
    // The time runs from the start of connecting to the arrival of the last byte at the sink, not
    // to its sending.
    carried.seconds = timer.nsecsElapsed() / 1e9;
    return carried;
}

// OpenSSH is given its listening port on the command line, so a number is needed before it starts.
// The probe closes on return and gives the port up again.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Tried again and again until ssh listens. The connection closes on return and carries no bytes,
// so it adds nothing to the sink's count.
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// OpenSSH's client forwarding the port to the sink, as a user would start it.
class OpensshForward
{
public:
    OpensshForward(const SshdFixture &sshd, quint16 port, quint16 target)
    {
        // -N runs no remote command. ExitOnForwardFailure makes ssh quit when it cannot set the
        // forward up, rather than stay logged in without one. The login options go last because
        // they end with the user and host.
        m_ssh.start(OpensshClient::program(),
                    QStringList{QStringLiteral("-N"), QStringLiteral("-o"), QStringLiteral("ExitOnForwardFailure=yes"),
                                QStringLiteral("-L"), QStringLiteral("%1:%2:%3").arg(port).arg(kLoopback).arg(target)}
                        << OpensshClient::login(sshd));
    }
    ~OpensshForward()
    {
        // Asks ssh to end and waits for it. In run this object is declared after the sshd fixture,
        // so ssh is gone before the fixture is.
        m_ssh.terminate();
        m_ssh.waitForFinished();
    }

private:
    QProcess m_ssh;
};

bool run(qint64 mebibytes)
{
    const qint64 total = mebibytes * kChunk;
    QTemporaryDir folder;
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started)
        return fail(started.error());
    Sink sink;

    SshPrompts prompts;
    // The sshd was started just above for this run, so its host key is accepted without a
    // question. The known hosts path lies in the temporary folder, away from the user's own file.
    prompts.askHostKey = [](const HostKeyQuestion &, std::function<void(bool)> answer) { answer(true); };
    SshConnection client(SshConnection::knownHostsPathIn(folder.path()), prompts);
    bool authenticated = false;
    std::optional<QString> refused;
    QObject::connect(&client, &SshConnection::authenticated, [&] { authenticated = true; });
    QObject::connect(&client, &SshConnection::failed, [&](const SshFailure &failure) { refused = failure.reason(); });
    QFile key(sshd.clientKeyPath());
    if (!key.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("could not read the client key"));
    SshHop hop;
    hop.name = QStringLiteral("bench");
    hop.address = SshdFixture::host();
    hop.port = sshd.port();
    hop.username = TestAccount::currentUser();
    hop.privateKey = QString::fromUtf8(key.readAll());
    client.open(hop);
    // Either signal ends the wait; the second test then tells a login from a refusal or a timeout,
    // where the reason stays empty.
    if (!waitFor([&] { return authenticated || refused; }) || !authenticated)
        return fail(QStringLiteral("the client did not log in: ") + refused.value_or(QString()));
    std::optional<Result<StartedForward>> forward;
    // Asks for port 0, so the port to connect to is taken from the answer.
    client.startLocalForward(kLoopback, 0, kLoopback, sink.port(), [&](Result<StartedForward> started) { forward = started; });
    if (!waitFor([&] { return forward.has_value(); }) || !forward->ok())
        return fail(QStringLiteral("the forward did not start: ") + (forward ? forward->error() : QString()));
    // Carried before OpenSSH is started, so the two forwards do not compete for the machine.
    const std::optional<Carried> ours = carry(forward->value().port, sink, total);
    if (!ours)
        return fail(QStringLiteral("our forward did not carry the bytes"));

    const quint16 opensshPort = freePort();
    OpensshForward openssh(sshd, opensshPort, sink.port());
    if (!waitFor([&] { return accepts(opensshPort); }))
        return fail(QStringLiteral("ssh -N -L did not listen"));
    const std::optional<Carried> theirs = carry(opensshPort, sink, total);
    if (!theirs)
        return fail(QStringLiteral("OpenSSH's forward did not carry the bytes"));

    const double tunnel = VtPayloads::megabytesPerSecond(total, ours->seconds);
    const double opensshTunnel = VtPayloads::megabytesPerSecond(total, theirs->seconds);
    // Only the rise of our forward is printed: ssh is a process of its own, whose memory this
    // process's figure does not hold. The division drops the remainder, so 5000 KiB prints as 4.
    std::printf("tunnel: %.1f MB/s\nopenssh_tunnel: %.1f MB/s\ntunnel_ratio: %.2f x\ntunnel_rss: %lld MB\n", tunnel,
                opensshTunnel, tunnel / opensshTunnel, static_cast<long long>(ours->peakRiseKiB / 1024));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    bool ok = true;
    // Without an argument ok stays true and 1024 is used; text that is not a number sets it to
    // false.
    const qint64 mebibytes = arguments.isEmpty() ? 1024 : arguments.first().toLongLong(&ok);
    if (arguments.size() > 1 || !ok || mebibytes <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Exit code 1 stands for a missing ssh or a failed run, 2 for wrong arguments.
    if (!BenchPeers::present("tunnel_bench", {"ssh"}))
        return 1;
    return run(mebibytes) ? 0 : 1;
}
