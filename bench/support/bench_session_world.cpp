/*
 * Sets up the store, repositories and session services that a terminal session looks up through
 * the Locator, and gives benchmarks blocking helpers over the event loop. The constructor fills
 * the Locator and the destructor empties it, so the world has to outlive the sessions that use it.
 * The usual path is startServer, then hostOf, which stores the login key and returns a host
 * referring to it, then connect on a model of that host. The waits turn the calling thread's event
 * loop, so queued work and open sessions go on meanwhile.
 */
#include "bench_session_world.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/model/term_model.h"
#include "core/session/data_written_sink.h"
#include "core/session/host_key_asker.h"
#include "core/session/session_services.h"
#include "core/ssh/ssh_connection.h"
#include "core/storage/store_helper.h"
#include "core/term/terminal_emulator.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <optional>

namespace {

constexpr int kSettleTurns = 4000;
constexpr int kBeatMs = 50;

// Discards the reports of written data, which a benchmark has no use for.
class NoEvents : public DataWrittenSink
{
public:
    void add(const QStringList &) override {}
};

class AcceptingAsker : public HostKeyAsker
{
public:
    void ask(const HostKeyQuestion &, Answer answer) override { answer(true); }
};

} // namespace

BenchSessionWorld::BenchSessionWorld(const QString &folder) : m_protection(folder + "/keys")
{
    registerRecordAdapters(m_engine.registry(), m_protection);
    // The helper goes in before the repositories, which open their collections through the store.
    Locator::put<StoreHelper>(m_engine, folder, folder + "/documents").initStore();
    Locator::put<ConfigServiceLogic>();
    Locator::put<HostServiceLogic>();
    Locator::put<CertificateServiceLogic>();
    Locator::put<ForwardServiceLogic>();
    SessionServices &services = Locator::put<SessionServices>(SshConnection::knownHostsPathIn(folder));
    services.hostKeyAsker = std::make_shared<AcceptingAsker>();
    // The repositories open their collections on the event loop, one queued step after another.
    for (int turn = 0; turn < kSettleTurns; ++turn)
        QCoreApplication::processEvents();
}

BenchSessionWorld::~BenchSessionWorld()
{
    // Runs before the members are destroyed, so the services let go while the engine and the
    // protection still exist.
    Locator::reset();
}

Result<std::shared_ptr<HostModel>> BenchSessionWorld::hostOf(const SshdFixture &sshd, const QString &id)
{
    // The host refers to its key by id alone, so the key is stored first: the id h1 gives the key
    // h1-key.
    const QString keyId = id + QStringLiteral("-key");
    if (Status stored = storeKey(keyId, sshd.clientKeyPath()); !stored)
        return Result<std::shared_ptr<HostModel>>::failure(stored.error());
    auto host = std::make_shared<HostModel>();
    host->id = id;
    host->ipAddress = SshdFixture::host();
    host->port = sshd.port();
    host->username = TestAccount::currentUser();
    host->encoding = QStringLiteral("utf-8");
    host->certificateId = keyId;
    return host;
}

Status BenchSessionWorld::startServer(SshdFixture &sshd)
{
    sshd.setOwnHome(true);
    return sshd.start();
}

Status BenchSessionWorld::connect(TermModel &model)
{
    // Static, so the reference handed to the model stays valid after this function returns.
    static NoEvents events;
    model.reConnect(events);
    // Waiting for either outcome reports a refused login at once rather than after the whole
    // timeout. The second look at hasSftp tells the two apart, and the terminal's text carries the
    // reason.
    if (!waitFor([&] { return model.hasSftp || model.status.value() == TermStatus::Disconnected; }) || !model.hasSftp)
        return Status::failure(QStringLiteral("the session did not connect: ") + model.terminal.bufferText());
    return {};
}

bool BenchSessionWorld::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // processEvents with a time limit ignores WaitForMoreEvents and spins; a beat wakes the waiting one.
    QTimer beat;
    // With a beat every 50 ms the condition and the deadline are looked at again even when nothing
    // else happens; a timeout may thus be noticed about one beat late.
    beat.start(kBeatMs);
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool BenchSessionWorld::waitForFinished(QProcess &process)
{
    return waitFor([&] { return process.state() == QProcess::NotRunning; });
}

void BenchSessionWorld::runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

Status BenchSessionWorld::storeKey(const QString &id, const QString &keyPath)
{
    QFile file(keyPath);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(keyPath + ": " + file.errorString());
    auto key = std::make_shared<CertificateModel>();
    key->id = id;
    key->privateKey = QString::fromUtf8(file.readAll());
    std::optional<Status> stored;
    // The result arrives through the event loop, so it is waited for; the host must not be used
    // before its key is in the repository.
    Locator::get<CertificateServiceLogic>().addCertificate(key, [&](Status status) { stored = status; });
    if (!waitFor([&] { return stored.has_value(); }))
        return Status::failure(QStringLiteral("the key was never stored"));
    return *stored;
}
