// A UTF-8 session's whole output road beside the OpenSSH client, in one run against one sshd: `cat` of the
// scrolling payload through TermModel's shell into the emulator core, and `ssh ... cat` into /dev/null.
#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/model/term_model.h"
#include "core/session/data_written_sink.h"
#include "core/session/session_services.h"
#include "core/ssh/ssh_connection.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "core/term/terminal_emulator.h"
#include "platform/data_protection.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"
#include "bench_wait.h"
#include "vt_payloads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr char kUsage[] =
    "usage: session_bench [MiB]\n"
    "  Makes the scrolling payload of shared/bench/vt_gen.py (100 MiB by default), starts an sshd on\n"
    "  127.0.0.1 (run as root: key login as root) and prints session and openssh in MB/s (10^6 bytes)\n"
    "  and their ratio. The session's figure runs from the typed command to the last byte in the emulator;\n"
    "  OpenSSH's is the run of `ssh cat` less a run of `ssh true`, so both leave the login out; openssh_pty\n"
    "  is the same with a pty (ssh -tt), which the session's shell always has. Then, on the idle session:\n"
    "  idle_wakeups, the worker's service rounds a second over 10 s, and key_latency, the median of 200\n"
    "  key presses from typing to their echo arriving.\n";
const QString kGenerator = QStringLiteral(OVRANT_SHARED_DIR "/bench/vt_gen.py");
const QByteArray kReadyMarker = "bench-ready-marker";
const QByteArray kDoneMarker = "bench-done-marker";
constexpr int kTimeoutMs = 600000;
constexpr int kSettleTurns = 4000;
constexpr int kIdleMs = 10000;
constexpr int kKeyPresses = 200;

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

bool fail(const QString &why)
{
    std::fprintf(stderr, "session_bench: %s\n", qPrintable(why));
    return false;
}

bool waitFor(const std::function<bool()> &condition)
{
    return waitUntil(condition, kTimeoutMs);
}

bool makePayload(const QString &folder, const QString &mebibytes)
{
    QProcess generator;
    generator.start(QStringLiteral("python3"), {kGenerator, folder, mebibytes});
    return generator.waitForFinished(kTimeoutMs) && generator.exitCode() == 0;
}

// Seconds of one `ssh` run of the command, its output thrown away; with a pty (-tt) the server's terminal
// layer carries the output as it does for a session.
double opensshSeconds(const SshdFixture &sshd, const QString &command, bool pty)
{
    QProcess ssh;
    ssh.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    ssh.start(QStringLiteral("ssh"), {pty ? QStringLiteral("-tt") : QStringLiteral("-T"), QStringLiteral("-q"),
                                      QStringLiteral("-F"), QStringLiteral("/dev/null"),
                                      QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
                                      QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                                      QStringLiteral("-i"), sshd.clientKeyPath(), QStringLiteral("-p"),
                                      QString::number(sshd.port()), TestAccount::currentUser() + "@" + SshdFixture::host(),
                                      command});
    ssh.waitForFinished(kTimeoutMs);
    return timer.nsecsElapsed() / 1e9;
}

// The store and repositories a session reads while it connects, in a folder of their own.
class SessionWorld
{
public:
    explicit SessionWorld(const QString &folder)
        : m_protection(folder + "/keys")
    {
        registerRecordAdapters(m_engine.registry(), m_protection);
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

    ~SessionWorld() { Locator::reset(); }
    SessionWorld(const SessionWorld &) = delete;
    SessionWorld &operator=(const SessionWorld &) = delete;

    bool storeKey(const QString &id, const QString &keyPath)
    {
        QFile file(keyPath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        auto key = std::make_shared<CertificateModel>();
        key->id = id;
        key->privateKey = QString::fromUtf8(file.readAll());
        std::optional<Status> stored;
        Locator::get<CertificateServiceLogic>().addCertificate(key, [&](Status status) { stored = status; });
        if (!waitFor([&] { return stored.has_value(); }))
            return false;
        if (!stored->ok())
            std::fprintf(stderr, "session_bench: %s\n", qPrintable(stored->error()));
        return stored->ok();
    }

private:
    DataProtection m_protection;
    StoreEngine m_engine;
};

// Whether the shell's output has shown a marker yet, looking only at the end of each chunk.
class MarkerWatch
{
public:
    explicit MarkerWatch(QByteArray marker) : m_marker(std::move(marker)) {}

    void onChunk(const QByteArray &chunk)
    {
        m_tail = (m_tail + chunk.right(m_marker.size() * 2)).right(m_marker.size() * 2);
        seen = seen || m_tail.contains(m_marker);
    }

    bool seen = false;

private:
    QByteArray m_marker;
    QByteArray m_tail;
};

// Types `command; echo marker` with the marker split in the typed line, so only echo's output holds it
// whole, and waits for it.
bool runInShell(TermModel &model, const QString &command, const QByteArray &marker)
{
    MarkerWatch watch(marker);
    const QMetaObject::Connection tap = QObject::connect(model.sshClient, &SshConnection::shellOutput, model.sshClient,
                                                         [&watch](const QByteArray &chunk) { watch.onChunk(chunk); });
    model.terminal.textInput(QStringLiteral("%1; echo %2''%3\r")
                                 .arg(command, QString::fromLatin1(marker.left(5)), QString::fromLatin1(marker.mid(5))));
    const bool seen = waitFor([&watch] { return watch.seen; });
    QObject::disconnect(tap);
    return seen;
}

void runEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(deadline.remainingTime()));
}

// Service rounds a second of the worker of a session that nobody types into.
double idleWakeups(const TermModel &model)
{
    const quint64 before = model.sshClient->serviceRounds();
    runEventsFor(kIdleMs);
    return double(model.sshClient->serviceRounds() - before) * 1000.0 / kIdleMs;
}

// Milliseconds from a typed key to its echo, the median of many; the line is wiped afterwards.
std::optional<double> keyLatency(TermModel &model)
{
    bool echoed = false;
    const QMetaObject::Connection tap = QObject::connect(model.sshClient, &SshConnection::shellOutput, model.sshClient,
                                                         [&echoed](const QByteArray &chunk) { echoed = echoed || chunk.contains('x'); });
    std::vector<double> samples;
    for (int press = 0; press < kKeyPresses; ++press) {
        echoed = false;
        QElapsedTimer timer;
        timer.start();
        model.terminal.textInput(QStringLiteral("x"));
        if (!waitFor([&echoed] { return echoed; }))
            break;
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    QObject::disconnect(tap);
    model.terminal.textInput(QStringLiteral("\x15"));
    if (samples.size() != std::size_t(kKeyPresses))
        return std::nullopt;
    std::nth_element(samples.begin(), samples.begin() + kKeyPresses / 2, samples.end());
    return samples[kKeyPresses / 2];
}

bool run(const QString &mebibytes)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !makePayload(folder.path(), mebibytes))
        return fail(QStringLiteral("could not make the payload with ") + kGenerator);
    const QString payload = folder.filePath(QStringLiteral("scrolling.vte"));
    const qint64 size = QFileInfo(payload).size();
    SshdFixture sshd;
    if (Status started = sshd.start(); !started)
        return fail(started.error());

    SessionWorld world(folder.filePath(QStringLiteral("data")));
    if (!world.storeKey(QStringLiteral("bench-key"), sshd.clientKeyPath()))
        return fail(QStringLiteral("could not store the client key"));
    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("bench");
    host->ipAddress = SshdFixture::host();
    host->port = sshd.port();
    host->username = TestAccount::currentUser();
    host->encoding = QStringLiteral("utf-8");
    host->certificateId = QStringLiteral("bench-key");
    TermModel model(std::make_unique<TerminalEmulator>(VtPayloads::kCols, VtPayloads::kRows, VtPayloads::kScrollback),
                    host, host->id, nullptr);
    TerminalEmulator &terminal = model.terminal;
    NoEvents events;
    model.reConnect(events);
    if (!waitFor([&] { return model.hasSftp || model.status.value() == TermStatus::Disconnected; }) || !model.hasSftp)
        return fail(QStringLiteral("the session did not connect: ") + terminal.bufferText());

    // The login shell's start-up is no part of the figure.
    if (!runInShell(model, QStringLiteral("true"), kReadyMarker))
        return fail(QStringLiteral("the shell did not start"));
    QElapsedTimer timer;
    timer.start();
    if (!runInShell(model, QStringLiteral("cat ") + payload, kDoneMarker))
        return fail(QStringLiteral("the payload did not arrive"));
    const double sessionSeconds = timer.nsecsElapsed() / 1e9;

    const double session = VtPayloads::megabytesPerSecond(size, sessionSeconds);
    const auto opensshRate = [&](bool pty) {
        const double login = opensshSeconds(sshd, QStringLiteral("true"), pty);
        return VtPayloads::megabytesPerSecond(size, opensshSeconds(sshd, QStringLiteral("cat ") + payload, pty) - login);
    };
    const double openssh = opensshRate(false);
    const double opensshPty = opensshRate(true);
    std::printf("session: %.1f MB/s\nopenssh: %.1f MB/s\nratio: %.2f x\nopenssh_pty: %.1f MB/s\nratio_pty: %.2f x\n",
                session, openssh, session / openssh, opensshPty, session / opensshPty);
    std::printf("idle_wakeups: %.1f /s\n", idleWakeups(model));
    const std::optional<double> latency = keyLatency(model);
    if (!latency)
        return fail(QStringLiteral("a typed key was not echoed"));
    std::printf("key_latency: %.2f ms\n", *latency);
    model.close();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments.first().startsWith('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return run(arguments.value(0, QStringLiteral("100"))) ? 0 : 1;
}
