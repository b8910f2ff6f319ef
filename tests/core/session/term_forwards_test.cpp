/*
 * Drives saved tunnels through terminal sessions against a local SSH server and checks that data
 * comes back unchanged, that ports are freed and that failures leave a reason. Tests that need a
 * running tunnel store it before connecting, because saved tunnels start with the connection, and
 * then wait until the session's map of runs shows it running. Data goes from an Exchange to the
 * entry port, over SSH to the echo server, and back the same way. Socket handlers run only while
 * the event loop does, so tests wait with waitFor instead of blocking.
 */
#include "session_fixture.h"

#include "core/common/locator.h"
#include "core/logic/forward/forward_port.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/forward_model.h"
#include "support/is_ok.h"
#include "support/sshd_connections.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// 1024 times kChunk, so the payload has to stream through the read buffers and cannot sit in them
// whole.
constexpr qsizetype kBigPayload = 64 * 1024 * 1024;
constexpr qsizetype kChunk = 64 * 1024;
// Three minutes for all the exchanges of one expectCarried call together, not for each of them.
constexpr int kTransferWaitMs = 180000;
const QString kLoopback = QStringLiteral("127.0.0.1");

// A TCP server on loopback that sends back whatever each connection sends it, in small reads so that each of
// its events stays short.
class EchoServer
{
public:
    // Call this once, and before port(), which is 0 until the server listens. The default of 0
    // lets the system pick a port; a given port that is taken makes it return false.
    bool listen(quint16 port = 0)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may find several clients waiting, so the queue is emptied each time.
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                peer->setReadBufferSize(kChunk);
                QObject::connect(peer, &QTcpSocket::readyRead, [peer] { peer->write(peer->readAll()); });
                // The server owns its sockets until it is destroyed itself; this frees each one as
                // soon as its client leaves.
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, port);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// A port nothing listens on at the moment.
quint16 freePort()
{
    // The system picks the number and the probe's destructor gives it back on return. Nothing
    // reserves it afterwards, so callers should use it soon.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool canListenOn(quint16 port)
{
    // Binds the same loopback address the local tunnels use and lets go on return, so the check
    // can be polled without holding the port.
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, port);
}

// One client sending a payload through a port and hashing what comes back, without keeping it.
struct Exchange
{
    // The read handler captures this, so an Exchange must stay at one address for its whole life;
    // expectCarried holds them by pointer for that reason.
    Exchange(quint16 port, qsizetype size)
    {
        QByteArray payload(size, Qt::Uninitialized);
        // Seeding with the size repeats the same bytes in every run and gives payloads of
        // different sizes different content.
        QRandomGenerator generator{quint32(size)};
        // Only whole 32-bit words are filled: 1000 bytes take 250 words, while 262145 bytes take
        // 65536 words and leave the last byte as allocated. The comparison still holds, because
        // the hash is taken from the same buffer that is sent.
        generator.fillRange(reinterpret_cast<quint32 *>(payload.data()), size / qsizetype(sizeof(quint32)));
        sentHash.addData(payload);
        socket.setReadBufferSize(kChunk);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const QByteArray data = socket.readAll();
            received += data.size();
            receivedHash.addData(data);
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
        // The socket is still connecting here; it queues the bytes and sends them once the
        // connection is up.
        socket.write(payload);
        // No handler can run before the constructor returns to the event loop, so done() is not
        // asked while this is still 0, when it would be true at once.
        expected = size;
    }

    // Surplus bytes also end the wait; intact() then fails on the count instead of the test
    // running into its timeout.
    bool done() const { return received >= expected; }
    bool intact() { return received == expected && sentHash.result() == receivedHash.result(); }

    QTcpSocket socket;
    QCryptographicHash sentHash{QCryptographicHash::Sha256};
    QCryptographicHash receivedHash{QCryptographicHash::Sha256};
    qsizetype expected = 0;
    qsizetype received = 0;
};

enum class Kind { Local, Remote };

class TermForwardsTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so tests may rely on a
        // running server and a host.
        ASSERT_TRUE(isOk(sshd.start()));
        host = storeHost(sshd, QStringLiteral("tunnelled"));
    }

    // A saved tunnel of the host: connections to `entry` here (local) or on the server (remote) reach `target`
    // here. The entry and the target are both on loopback, since the server is this machine.
    std::shared_ptr<ForwardModel> saveTunnel(Kind kind, quint16 entry, quint16 target, const QString &uuid)
    {
        auto forward = std::make_shared<ForwardModel>();
        forward->uuid = uuid;
        forward->name = uuid;
        forward->hostUUID = host->id;
        forward->type = kind == Kind::Local ? QStringLiteral("0") : QStringLiteral("1");
        forward->localIP = kLoopback;
        forward->remoteHost = kLoopback;
        // The entry is the local port of a local tunnel but the remote port of a remote one. With
        // entry 40000 and target 50000, Local stores 40000 and 50000, Remote stores 50000 and
        // 40000.
        forward->localPort = QString::number(kind == Kind::Local ? entry : target);
        forward->remotePort = QString::number(kind == Kind::Local ? target : entry);
        forward->isRunning = true;
        // The service answers through a callback, so this waits until the record is stored. A
        // function that returns a value cannot use ASSERT, hence EXPECT.
        EXPECT_TRUE(wait([&](auto done) { Locator::get<ForwardServiceLogic>().addForward(forward, done); }).ok());
        return forward;
    }

    // Call it after saveTunnel, or the tunnel is not there to be started. It returns once the
    // session is connected, which says nothing yet about the tunnels; wait for runs() after it.
    TermModel &connectSession()
    {
        TermModel &model = openSession(host);
        model.reConnect(*this);
        EXPECT_TRUE(connects()) << printed().join(QString()).toStdString();
        return model;
    }

    static bool runs(const TermModel &model, const QString &uuid)
    {
        const TermForwards::Runs &runs = model.forwards.runs.value();
        // A missing key yields a default-made run, so presence is checked before its state means
        // anything.
        return runs.contains(uuid) && runs.value(uuid).state == ForwardRun::State::Running;
    }

    static void expectCarried(quint16 port, const QList<qsizetype> &sizes)
    {
        // Every exchange is created before the first wait, so the connections are open side by
        // side.
        std::vector<std::unique_ptr<Exchange>> exchanges;
        for (const qsizetype size : sizes)
            exchanges.push_back(std::make_unique<Exchange>(port, size));
        // A timeout leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(waitFor(
            [&] { return std::all_of(exchanges.begin(), exchanges.end(), [](const auto &e) { return e->done(); }); },
            kTransferWaitMs));
        for (const auto &exchange : exchanges)
            EXPECT_TRUE(exchange->intact()) << exchange->expected << " bytes";
    }

    SshdFixture sshd;
    std::shared_ptr<HostModel> host;
    // Stays closed until a test calls listen, which lets a test begin with a target that refuses.
    EchoServer echo;
};

class TermForwardsKindTest : public TermForwardsTest, public ::testing::WithParamInterface<Kind>
{
};

// The saved tunnel starts with the connection, as every saved tunnel of the host does.
TEST_P(TermForwardsKindTest, ASavedTunnelStartsWithTheSessionAndCarries64MegabytesIntact)
{
    ASSERT_TRUE(echo.listen());
    const quint16 entry = freePort();
    const auto forward = saveTunnel(GetParam(), entry, echo.port(), QStringLiteral("big"));
    TermModel &model = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); })) << model.forwards.runs.value().value(forward->uuid).reason.toStdString();
    // The run must report the port it really listens on, here the one that was asked for.
    EXPECT_EQ(model.forwards.runs.value().value(forward->uuid).port, entry);
    expectCarried(entry, {kBigPayload});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TermForwardsKindTest, ::testing::Values(Kind::Local, Kind::Remote),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return info.param == Kind::Local ? "Local" : "Remote";
                         });

TEST_F(TermForwardsTest, FiftyConnectionsAtOnceGoThroughOneTunnel)
{
    ASSERT_TRUE(echo.listen());
    const quint16 entry = freePort();
    const auto forward = saveTunnel(Kind::Local, entry, echo.port(), QStringLiteral("many"));
    TermModel &model = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));
    // Sizes run from 262144 to 262193 bytes, all different, so bytes that strayed into another
    // connection would upset a count or a hash.
    QList<qsizetype> sizes;
    for (qsizetype i = 0; i < 50; ++i)
        sizes.append(256 * 1024 + i);
    expectCarried(entry, sizes);
}

// A destination that refuses ends that one connection; the tunnel takes the next one once the destination
// listens.
TEST_F(TermForwardsTest, ARefusingDestinationLeavesTheTunnelUp)
{
    const quint16 entry = freePort();
    const quint16 target = freePort();
    const auto forward = saveTunnel(Kind::Local, entry, target, QStringLiteral("refused"));
    TermModel &model = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));

    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, entry);
    // The failed connection leaves its reason on the run while the state stays Running, so the
    // reason is the thing to wait for.
    ASSERT_TRUE(waitFor([&] { return !model.forwards.runs.value().value(forward->uuid).reason.isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return refused.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(runs(model, forward->uuid));

    // The echo server takes the very port that refused a moment ago, and the tunnel is not
    // restarted in between.
    ASSERT_TRUE(echo.listen(target));
    expectCarried(entry, {1000});
}

// Nothing listens here once the tunnel is stopped, its record deleted or its tab closed: the test can take
// the port itself.
TEST_F(TermForwardsTest, StopDeleteAndClosingTheTabFreeThePort)
{
    ASSERT_TRUE(echo.listen());
    const quint16 entry = freePort();
    const auto forward = saveTunnel(Kind::Local, entry, echo.port(), QStringLiteral("freed"));
    TermModel &model = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));
    // Shows that canListenOn notices the tunnel; without this the later checks could pass for a
    // tunnel that held no port.
    ASSERT_FALSE(canListenOn(entry));

    model.forwards.stop(forward->uuid);
    EXPECT_TRUE(waitFor([&] { return canListenOn(entry); }));
    EXPECT_FALSE(model.forwards.runs.value().contains(forward->uuid));

    model.startForward(forward);
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));
    // Deleting goes through the service and not through the session, yet the running tunnel must
    // end as well.
    ASSERT_TRUE(wait([&](auto done) { Locator::get<ForwardServiceLogic>().deleteForward(forward->uuid, done); }).ok());
    EXPECT_TRUE(waitFor([&] { return canListenOn(entry); }));

    // The record is deleted, but the test still holds the object, and that is enough to start it
    // again.
    model.startForward(forward);
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));
    expectCarried(entry, {1000});
    model.close();
    // The runs are gone as soon as close() returns, while the port may take a moment longer and is
    // polled.
    EXPECT_TRUE(model.forwards.runs.value().isEmpty());
    EXPECT_TRUE(waitFor([&] { return canListenOn(entry); }));
}

// The server side of the connection goes away: the listener here goes with the connection.
TEST_F(TermForwardsTest, ADroppedConnectionFreesThePort)
{
    ASSERT_TRUE(echo.listen());
    const quint16 entry = freePort();
    const auto forward = saveTunnel(Kind::Local, entry, echo.port(), QStringLiteral("dropped"));
    TermModel &model = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));
    // Zero killed connections would mean there was nothing to drop, and the waits below would
    // prove nothing.
    ASSERT_GT(SshdConnections::killAll(sshd), 0);
    EXPECT_TRUE(waitFor([&] { return model.forwards.runs.value().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return canListenOn(entry); }));
}

TEST_F(TermForwardsTest, AReconnectionStartsTheTunnelAgain)
{
    ASSERT_TRUE(echo.listen());
    const quint16 entry = freePort();
    const auto forward = saveTunnel(Kind::Local, entry, echo.port(), QStringLiteral("again"));
    TermModel &model = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }));

    // Both connections use the same entry port, so the old listener must let go of it before the
    // new tunnel can run.
    model.reConnect(*this);
    ASSERT_TRUE(connects()) << printed().join(QString()).toStdString();
    ASSERT_TRUE(waitFor([&] { return runs(model, forward->uuid); }))
        << model.forwards.runs.value().value(forward->uuid).reason.toStdString();
    expectCarried(entry, {64 * 1024});
}

// The second session of a host cannot listen where the first one does; the first keeps serving.
TEST_F(TermForwardsTest, ASecondSessionOfTheHostSaysThePortIsTaken)
{
    ASSERT_TRUE(echo.listen());
    const quint16 entry = freePort();
    const auto forward = saveTunnel(Kind::Local, entry, echo.port(), QStringLiteral("twice"));
    TermModel &first = connectSession();
    ASSERT_TRUE(waitFor([&] { return runs(first, forward->uuid); }));
    TermModel &second = connectSession();
    ASSERT_TRUE(waitFor([&] { return second.forwards.runs.value().value(forward->uuid).state == ForwardRun::State::Failed; }));
    EXPECT_TRUE(second.forwards.runs.value().value(forward->uuid).reason.startsWith(QStringLiteral("could not listen on")));
    // The failed start is reported exactly once; clearing the list leaves room only for errors
    // nobody expected.
    ASSERT_EQ(hookErrors.size(), 1);
    hookErrors.clear();
    expectCarried(entry, {1000});
}

// What cannot start says why, without a connection being asked.
TEST_F(TermForwardsTest, AStartThatCannotBeginSaysWhy)
{
    struct Case
    {
        QString localPort;
        QString remotePort;
        QString reason;
    };
    const QString badPort = QString::fromUtf8(ForwardPort::kBadPort);
    const QString notConnected = QString::fromUtf8(TermForwards::kNotConnected);
    // Text, zero, one above 65535, a leading space, a plus sign and an empty port are all refused.
    // The last case uses 65535 and 1, the two ends of the range, so it passes the port check and
    // fails only for want of a connection.
    const QList<Case> cases{
        {QStringLiteral("33a"), QStringLiteral("3306"), badPort},    {QStringLiteral("3307"), QStringLiteral("0"), badPort},
        {QStringLiteral("65536"), QStringLiteral("3306"), badPort},  {QStringLiteral("3307"), QStringLiteral(" 22"), badPort},
        {QStringLiteral("3307"), QStringLiteral("+22"), badPort},    {QStringLiteral("3307"), QString(), badPort},
        {QStringLiteral("65535"), QStringLiteral("1"), notConnected},
    };
    // The session is opened but not connected. Bad ports must still give the port reason, so ports
    // are checked before the connection.
    TermModel &model = openSession(host);
    for (const Case &item : cases) {
        auto forward = std::make_shared<ForwardModel>();
        forward->uuid = item.localPort + '/' + item.remotePort;
        forward->type = QStringLiteral("0");
        forward->localPort = item.localPort;
        forward->remotePort = item.remotePort;
        std::optional<ForwardRun> outcome;
        model.startForward(forward, [&](const ForwardRun &run) { outcome = run; });
        // No events run between the call and this line, so the callback has to be called before
        // startForward returns.
        ASSERT_TRUE(outcome) << forward->uuid.toStdString();
        EXPECT_EQ(outcome->state, ForwardRun::State::Failed) << forward->uuid.toStdString();
        EXPECT_EQ(outcome->reason, item.reason) << forward->uuid.toStdString();
    }
}

} // namespace
