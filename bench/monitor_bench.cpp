// What the server monitor costs: sessions to one loopback sshd, each measuring its host as every connected
// session does, for a while; the client's CPU time and the exec requests sshd saw, per session and second.
#include "bench_session_world.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"
#include "support/sshd_fixture.h"
#include "timed_samples.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr char kUsage[] =
    "usage: monitor_bench [SESSIONS [SECONDS]]\n"
    "  Opens SESSIONS (10) sessions to one sshd on 127.0.0.1 (run as root: key login as root), lets their\n"
    "  monitors run for SECONDS (30) and prints monitor_cpu, the client's CPU time per session as a share of\n"
    "  one core, and monitor_execs, the exec requests sshd logged per session and second.\n";
// sshd logs each exec request at LogLevel VERBOSE with this.
const QString kExecLogLine = QStringLiteral("Starting session: command");
constexpr int kCols = 120;
constexpr int kRows = 40;
constexpr int kScrollback = 1000;

bool fail(const QString &why)
{
    std::fprintf(stderr, "monitor_bench: %s\n", qPrintable(why));
    return false;
}

bool run(int sessions, int seconds)
{
    QTemporaryDir folder;
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started)
        return fail(started.error());
    BenchSessionWorld world(folder.filePath(QStringLiteral("data")));
    std::vector<std::unique_ptr<TermModel>> models;
    for (int index = 0; index < sessions; ++index) {
        const Result<std::shared_ptr<HostModel>> host = world.hostOf(sshd, QStringLiteral("monitored-%1").arg(index));
        if (!host)
            return fail(host.error());
        auto &model = models.emplace_back(std::make_unique<TermModel>(
            std::make_unique<TerminalEmulator>(kCols, kRows, kScrollback), host.value(), host.value()->id, nullptr));
        if (Status connected = BenchSessionWorld::connect(*model); !connected)
            return fail(connected.error());
    }
    // The first readings of each connection are behind us; what follows is the steady tick.
    BenchSessionWorld::runEventsFor(2000);
    const qsizetype execsBefore = sshd.log().count(kExecLogLine);
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    BenchSessionWorld::runEventsFor(seconds * 1000);
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    const qsizetype execs = sshd.log().count(kExecLogLine) - execsBefore;
    std::printf("monitor_cpu: %.3f %%\n", cpu / seconds / sessions * 100.0);
    std::printf("monitor_execs: %.2f /s\n", double(execs) / seconds / sessions);
    for (auto &model : models)
        model->close();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    bool sessionsOk = true;
    bool secondsOk = true;
    const int sessions = arguments.value(0, QStringLiteral("10")).toInt(&sessionsOk);
    const int seconds = arguments.value(1, QStringLiteral("30")).toInt(&secondsOk);
    if (arguments.size() > 2 || !sessionsOk || !secondsOk || sessions < 1 || seconds < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return run(sessions, seconds) ? 0 : 1;
}
