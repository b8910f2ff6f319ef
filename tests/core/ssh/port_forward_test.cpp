/*
 * Runs local and remote port forwards directly on an SshConnection, with loopback sockets at both
 * ends, and checks the data, the error texts, the back pressure and the closing. start() turns the
 * callback's answer into a plain result, connectAndSend() opens clients at the forward's port, and
 * an echo, flood or greeting server stands at the target. Trouble with a single connection does
 * not show in that result: it comes by signal and gathers in failures. Handlers run only while the
 * event loop does, so the tests wait with waitFor.
 */
#include "ssh_test_context.h"

#include "support/closed_port.h"
#include "support/is_ok.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr qsizetype kBigPayload = 20 * 1024 * 1024;
// The limit for a whole group of transfers, not for each connection.
constexpr int kTransferWaitMs = 120000;

enum class Kind { Local, Remote };

// A TCP server on loopback that sends back whatever each connection sends it.
// The test's own sockets live on the UI thread: small reads keep each of their events short, so a
// check of the UI thread's beat measures the connection under test, not the test's echo.
constexpr qint64 kTestReadChunk = 64 * 1024;

class EchoServer
{
public:
    EchoServer()
    {
        // Port 0 lets the system choose, so port() is known as soon as the object exists. Clients
        // are accepted from the event loop, so connecting the handler after this call loses none.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                peer->setReadBufferSize(kTestReadChunk);
                QObject::connect(peer, &QTcpSocket::readyRead, [peer] { peer->write(peer->readAll()); });
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

QByteArray payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The size is the seed: a size gives the same bytes in every run, and other sizes give other
    // bytes.
    QRandomGenerator generator{quint32(size)};
    // Whole 32-bit words only: 1001 bytes get 250 words and the last byte stays as allocated.
    // Tests compare with this same array, so its value does not matter.
    generator.fillRange(reinterpret_cast<quint32 *>(data.data()), size / qsizetype(sizeof(quint32)));
    return data;
}

// A TCP server on loopback that writes to each connection as fast as it takes the bytes.
class FloodServer
{
public:
    static constexpr qint64 kChunk = 64 * 1024;

    FloodServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                // This signal counts bytes that have left Qt's own buffer for the system. Once the
                // reader's side is full it stops coming, and written stands still.
                QObject::connect(peer, &QTcpSocket::bytesWritten, [this, peer](qint64 count) {
                    written += count;
                    refill(peer);
                });
                // The first push has to come from here, since bytesWritten fires only after
                // something was written.
                refill(peer);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

    // Total over all connections of this server; it only grows.
    qint64 written = 0;

private:
    static void refill(QTcpSocket *peer)
    {
        static const QByteArray chunk(kChunk, 'f');
        // Keeps about 256 KiB queued, so memory stays bounded when the reader stalls. From empty,
        // four chunks give 262144 bytes and the loop ends; after 1000 bytes leave, 261144 is below
        // the limit and one more chunk makes 326680.
        while (peer->bytesToWrite() < 4 * kChunk)
            peer->write(chunk);
    }

    QTcpServer m_server;
};

struct Exchange
{
    // A socket can be neither copied nor moved, so the pointer is what lets an Exchange live in a
    // vector.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray sent;
    QByteArray received;
};

class PortForwardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isOk(sshd.start()));
        client = context.connection();
        // Connected before the connection opens, so that no report is missed. The id tells which
        // forward the failed connection belonged to.
        QObject::connect(client.get(), &SshConnection::forwardConnectionFailed,
                         [this](quint64 id, const QString &reason) { failures.append({id, reason}); });
        const std::optional<SshFailure> failure = SshTestContext::open(*client, SshTestContext::hopTo(sshd));
        ASSERT_FALSE(failure) << failure->reason().toStdString();
    }

    // A forward from listenPort (0: the listener picks one) to targetPort, both on loopback.
    Result<StartedForward> start(Kind kind, quint16 listenPort, quint16 targetPort)
    {
        // Stays empty until the callback runs, which tells no answer apart from a failed one.
        std::optional<Result<StartedForward>> started;
        const auto done = [&](Result<StartedForward> result) { started = result; };
        const QString loopback = QStringLiteral("127.0.0.1");
        if (kind == Kind::Local)
            client->startLocalForward(loopback, listenPort, loopback, targetPort, done);
        else
            client->startRemoteForward(loopback, listenPort, loopback, targetPort, done);
        SshTestContext::waitFor([&] { return started.has_value(); });
        // If the wait runs out, the caller gets an ordinary failure reading "no answer" and need
        // not handle a third outcome.
        return started.value_or(Result<StartedForward>::failure(QStringLiteral("no answer")));
    }

    // Connections through the forward's port, each sending one payload at the same time.
    static std::vector<Exchange> connectAndSend(quint16 port, const QList<qsizetype> &sizes)
    {
        // Made at full size and not grown afterwards, because each read handler below keeps the
        // address of its element. Returning the vector hands over the same storage, so the
        // addresses stay good; callers must not add to it.
        std::vector<Exchange> exchanges(std::size_t(sizes.size()));
        for (std::size_t i = 0; i < exchanges.size(); ++i) {
            Exchange &exchange = exchanges[i];
            // Adding the index makes equal sizes differ. The sizes of expectEchoed become
            // 20971520, 1001, 65538 and 4 bytes, each with its own content.
            exchange.sent = payload(sizes[qsizetype(i)] + qsizetype(i));
            exchange.received.reserve(exchange.sent.size());
            QTcpSocket *socket = exchange.socket.get();
            socket->setReadBufferSize(kTestReadChunk);
            QObject::connect(socket, &QTcpSocket::readyRead, [&exchange] { exchange.received += exchange.socket->readAll(); });
            socket->connectToHost(QHostAddress::LocalHost, port);
            // Written while still connecting; the socket holds the bytes and sends them once it is
            // connected.
            socket->write(exchange.sent);
        }
        return exchanges;
    }

    static bool allEchoed(const std::vector<Exchange> &exchanges)
    {
        // More bytes than were sent also end the wait, and the comparison that follows then
        // reports them.
        return std::all_of(exchanges.begin(), exchanges.end(),
                           [](const Exchange &exchange) { return exchange.received.size() >= exchange.sent.size(); });
    }

    static void expectEchoed(quint16 port)
    {
        // One large transfer runs beside three small ones, so both long streams and very short
        // connections pass through the forward together.
        const std::vector<Exchange> exchanges = connectAndSend(port, {kBigPayload, 1000, 64 * 1024, 1});
        ASSERT_TRUE(SshTestContext::waitFor([&] { return allEchoed(exchanges); }, kTransferWaitMs));
        for (const Exchange &exchange : exchanges)
            EXPECT_TRUE(exchange.received == exchange.sent) << "a payload of " << exchange.sent.size() << " bytes";
    }

    // True once nothing listens on the port any more.
    static bool refuses(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        // Anything but a connection within one second counts as refusal. While the forward still
        // listens, each call makes a real connection through it.
        return !socket.waitForConnected(1000);
    }

    SshTestContext context;
    SshdFixture sshd;
    // Declared after context and sshd, so it is destroyed before both of them.
    std::unique_ptr<SshConnection> client;
    EchoServer echo;
    QList<std::pair<quint64, QString>> failures;
};

class PortForwardKindTest : public PortForwardTest, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(PortForwardKindTest, CarriesConcurrentConnectionsByteForByte)
{
    const Result<StartedForward> forward = start(GetParam(), 0, echo.port());
    ASSERT_TRUE(isOk(forward));
    // The forward was asked for port 0 and must report the port really in use, or no client could
    // find it.
    ASSERT_NE(forward.value().port, 0);
    expectEchoed(forward.value().port);
    // Ended connections leave the forward serving new ones.
    expectEchoed(forward.value().port);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(PortForwardKindTest, StoppingClosesTheListenerAndEveryConnection)
{
    const Result<StartedForward> forward = start(GetParam(), 0, echo.port());
    ASSERT_TRUE(isOk(forward));
    std::vector<Exchange> open = connectAndSend(forward.value().port, {10, 20});
    // The echo proves that both connections went all the way through before the stop; otherwise
    // they might still be on their way in.
    ASSERT_TRUE(SshTestContext::waitFor([&] { return allEchoed(open); }));

    client->stopForward(forward.value().id);
    EXPECT_TRUE(SshTestContext::waitFor([&] {
        return std::all_of(open.begin(), open.end(), [](const Exchange &exchange) {
            return exchange.socket->state() == QAbstractSocket::UnconnectedState;
        });
    }));
    EXPECT_TRUE(SshTestContext::waitFor([&] { return refuses(forward.value().port); }));
    // Connections ended by stopping the forward are not reported as failed.
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(PortForwardKindTest, ListeningOnABusyPortFailsWithTheReason)
{
    // Holds the port until the end of the test, so the forward cannot get it.
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    const Result<StartedForward> forward = start(GetParam(), busy.serverPort(), echo.port());
    ASSERT_FALSE(forward.ok());
    const QString port = QString::number(busy.serverPort());
    // A local forward listens on this side and a remote one on the server, so the texts differ.
    // Only the start is compared, since the reason that follows may vary.
    const QString expected = GetParam() == Kind::Local ? QStringLiteral("could not listen on 127.0.0.1:") + port
                                                       : QStringLiteral("the server refused to listen on 127.0.0.1:") + port;
    EXPECT_TRUE(forward.error().startsWith(expected)) << forward.error().toStdString();
}

// The target refuses: the server refuses a local forward's channel, the local connect of a remote one fails.
// Only that connection ends: the forward takes the next one, which fails the same way.
TEST_P(PortForwardKindTest, AnUnreachableTargetFailsEachConnectionAloneAndSaysWhy)
{
    const ClosedPort closed;
    const quint16 target = closed.port();
    ASSERT_NE(target, 0);
    // Starting succeeds although nothing answers at the target, because the target is contacted
    // only when a client connects.
    const Result<StartedForward> forward = start(GetParam(), 0, target);
    ASSERT_TRUE(isOk(forward));

    const QString expected = (GetParam() == Kind::Local ? QStringLiteral("the server refused a channel to 127.0.0.1:")
                                                        : QStringLiteral("could not connect to 127.0.0.1:")) +
                             QString::number(target);
    for (qsizetype attempt = 1; attempt <= 2; ++attempt) {
        const std::vector<Exchange> exchanges = connectAndSend(forward.value().port, {10});
        // The count must equal the attempt, one after the first and two after the second, so each
        // connection reports exactly once.
        ASSERT_TRUE(SshTestContext::waitFor([&] { return failures.size() == attempt; })) << "attempt " << attempt;
        EXPECT_EQ(failures.constLast().first, forward.value().id);
        EXPECT_TRUE(failures.constLast().second.startsWith(expected)) << failures.constLast().second.toStdString();
        EXPECT_TRUE(SshTestContext::waitFor(
            [&] { return exchanges.front().socket->state() == QAbstractSocket::UnconnectedState; }));
    }
}

// Every buffer on the way is bounded, so a reader that stops holds the sender back through the TCP and SSH
// windows; reading again lets the flow go on.
TEST_P(PortForwardKindTest, AReaderThatStopsHoldsBackTheSender)
{
    constexpr qint64 kMostInFlight = 64 * 1024 * 1024;
    FloodServer flood;
    const Result<StartedForward> forward = start(GetParam(), 0, flood.port());
    ASSERT_TRUE(isOk(forward));
    QTcpSocket reader;
    // With a bounded buffer and no read handler, Qt stops taking bytes from the system once 64 KiB
    // wait here, and the TCP window closes behind it.
    reader.setReadBufferSize(FloodServer::kChunk);
    reader.connectToHost(QHostAddress::LocalHost, forward.value().port);
    ASSERT_TRUE(reader.waitForConnected(5000));
    // Data must flow first, or a forward that carried nothing would pass for a stalled one.
    ASSERT_TRUE(SshTestContext::waitFor([&] { return flood.written > 0; }));

    // Below any real count, so the first round cannot match.
    qint64 before = -1;
    // Stalled once a second passes without the sender getting a byte out.
    const bool stalled = SshTestContext::waitFor([&] {
        // Takes the count the previous round began with and stores the present one. If round one
        // begins at 30 it sees -1 and fails; round two sees 30 and matches only if the count is
        // still 30 after its own wait, so a match spans two waits. qWait keeps events running, so
        // the sender is free to go on.
        const qint64 last = std::exchange(before, flood.written);
        QTest::qWait(1000);
        return last == flood.written;
    });
    ASSERT_TRUE(stalled) << flood.written;
    // The sender would write without end, so a total under 64 MiB shows that the buffers on the
    // way are bounded.
    EXPECT_LT(flood.written, kMostInFlight);

    const qint64 held = flood.written;
    qint64 received = 0;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] { received += reader.readAll().size(); });
    // The buffer is already full, so no new signal may come for what it holds. This read empties
    // it and lets the socket take bytes again.
    received += reader.readAll().size();
    // Bytes already held on the way cannot satisfy this: with 10 MiB held, more than 26 MiB must
    // arrive, so the sender has to have resumed.
    EXPECT_TRUE(SshTestContext::waitFor([&] { return received > held + 16 * 1024 * 1024; }, kTransferWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PortForwardKindTest, ::testing::Values(Kind::Local, Kind::Remote),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             // The returned word becomes the end of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             return info.param == Kind::Local ? "Local" : "Remote";
                         });

TEST_F(PortForwardTest, ClosingWithForwardsCarryingDataNeverBlocksAndTheWorkerEnds)
{
    const Result<StartedForward> local = start(Kind::Local, 0, echo.port());
    const Result<StartedForward> remote = start(Kind::Remote, 0, echo.port());
    ASSERT_TRUE(isOk(local));
    ASSERT_TRUE(isOk(remote));
    const std::vector<Exchange> throughLocal = connectAndSend(local.value().port, {kBigPayload});
    const std::vector<Exchange> throughRemote = connectAndSend(remote.value().port, {kBigPayload});
    // A first piece has come back on both sides while 20 MiB were sent, so the close falls in the
    // middle of the transfers.
    ASSERT_TRUE(SshTestContext::waitFor(
        [&] { return !throughLocal.front().received.isEmpty() && !throughRemote.front().received.isEmpty(); }));

    SshTestContext::expectClosesWithoutBlocking(client);
    EXPECT_TRUE(SshTestContext::waitFor(
        [&] { return throughLocal.front().socket->state() == QAbstractSocket::UnconnectedState; }));
    // Checked once without polling: by the time the client's socket has ended, the listener must
    // be closed too.
    EXPECT_TRUE(refuses(local.value().port));
}

} // namespace

namespace {

// A TCP server on loopback that greets each connection with its name and closes it.
class Greeter
{
public:
    explicit Greeter(QByteArray name) : m_name(std::move(name))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                peer->write(m_name);
                // Closes only after the queued name has been written, so the client receives the
                // whole greeting first.
                peer->disconnectFromHost();
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

private:
    QByteArray m_name;
    QTcpServer m_server;
};

// The server binds the address each remote forward asks for.
class PortForwardAddressTest : public PortForwardTest
{
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which starts the server. OpenSSH otherwise chooses the
        // bind address itself, and both forwards of the test would ask for the same one.
        sshd.setGatewayPorts(QStringLiteral("clientspecified"));
        PortForwardTest::SetUp();
    }

    static QByteArray greetingAt(const QString &address, quint16 port)
    {
        QTcpSocket socket;
        QByteArray greeting;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { greeting += socket.readAll(); });
        socket.connectToHost(QHostAddress(address), port);
        // A closed socket alone could mean a refusal, so some text must have arrived as well. When
        // the wait runs out, the result is whatever came, possibly nothing, and the caller's
        // comparison fails.
        SshTestContext::waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState && !greeting.isEmpty(); });
        return greeting;
    }
};

} // namespace

// Two remote forwards on one port of two addresses: each connection the server hands back reaches the
// forward of the address it came in on, never the other one.
TEST_F(PortForwardAddressTest, AForwardedChannelGoesToTheForwardOfItsAddress)
{
    Greeter first("first");
    Greeter second("second");
    // Finds one port number for both forwards, then closes so that the server can bind it.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    std::optional<Result<StartedForward>> onFirst;
    std::optional<Result<StartedForward>> onSecond;
    const QString loopback = QStringLiteral("127.0.0.1");
    const QString other = QStringLiteral("127.0.0.2");
    // The second request goes out without waiting for the first answer, so both are pending
    // together.
    client->startRemoteForward(loopback, port, loopback, first.port(), [&](Result<StartedForward> r) { onFirst = r; });
    client->startRemoteForward(other, port, loopback, second.port(), [&](Result<StartedForward> r) { onSecond = r; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return onFirst && onSecond; }));
    ASSERT_TRUE(isOk(*onFirst));
    ASSERT_TRUE(isOk(*onSecond));

    // The port is the same, so only the address tells the forwards apart. Asking second, first,
    // second would catch a lookup that settles on the first match or on the last forward used.
    EXPECT_EQ(greetingAt(other, port), QByteArray("second"));
    EXPECT_EQ(greetingAt(loopback, port), QByteArray("first"));
    EXPECT_EQ(greetingAt(other, port), QByteArray("second"));
    EXPECT_TRUE(failures.isEmpty());
}
