// A UTF-8 session's whole output road beside the OpenSSH client, in one run against one sshd: `cat` of the
// scrolling payload through TermModel's shell into the emulator core, and `ssh ... cat` into /dev/null.
#include "bench_peers.h"
#include "bench_session_world.h"
#include "contender_rounds.h"
#include "loopback_cpus.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"
#include "openssh_client.h"
#include "payload_generator.h"
#include "shell_marker.h"
#include "support/sshd_fixture.h"
#include "vt_payloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Times the same cat command through a TermModel session and through the ssh client, then probes
// the session while it is idle. ContenderRounds runs the three contenders and collects their
// samples, from which run() works out rates and ratios by position in the vector. The session's
// shell is logged in once and reused, so a marker has to show where one command's output ends. The
// idle figures come last, on that same shell, with the wake-ups counted before any key is typed. A
// failed step prints its reason and makes the exit code 1.
constexpr char kUsage[] =
    "usage: session_bench [--runs N] [MiB]\n"
    "  Makes the scrolling payload of shared/bench/vt_gen.py (100 MiB by default), starts an sshd on\n"
    "  127.0.0.1 (run as root: key login as root) and prints session and openssh in MB/s (10^6 bytes)\n"
    "  and their ratio. The session's figure runs from the typed command to the last byte in the emulator;\n"
    "  OpenSSH's is the run of `ssh cat` less the quickest of a few runs of `ssh true`, so both leave the\n"
    "  login out; openssh_pty is the same with a pty (ssh -tt), which the session's shell always has. Each\n"
    "  runs --runs times (5) in rounds that each start with the next one; every figure is the median of\n"
    "  its runs. Then, on the idle session:\n"
    "  idle_wakeups, how often a second its connection thread is woken over 10 s (the server monitor's\n"
    "  probes included), and key_latency, the median of 200\n"
    "  key presses from typing to their echo arriving.\n"
    "  On four CPUs or more, the sshd and what it starts get the upper half of them and the rest the lower half,\n"
    "  as a remote server's work would not take the client's CPUs. Its logins get a home of their own, so\n"
    "  they run none of this account's start-up files.\n";
const QByteArray kReadyMarker = "bench-ready-marker";
const QByteArray kDoneMarker = "bench-done-marker";
constexpr int kIdleMs = 10000;
constexpr int kKeyPresses = 200;

bool fail(const QString &why)
{
    std::fprintf(stderr, "session_bench: %s\n", qPrintable(why));
    return false;
}

bool waitFor(const std::function<bool()> &condition)
{
    return BenchSessionWorld::waitFor(condition);
}

// How often the connection threads of this process went to sleep and were woken, from Linux's count.
quint64 workerWakeups()
{
    quint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        // The kernel ends comm with a newline, hence the trim, and keeps at most 15 bytes of a
        // name, so the constant has to fit in that. A thread that ends after the listing fails to
        // open and is skipped.
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != SshConnection::kWorkerThreadName ||
            !status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toULongLong();
        }
    }
    return total;
}

// Wake-ups a second of the worker of a session that nobody types into.
double idleWakeups()
{
    const quint64 before = workerWakeups();
    BenchSessionWorld::runEventsFor(kIdleMs);
    // Scales the difference to one second: 250 wake-ups over the 10,000 ms give 25.
    return double(workerWakeups() - before) * 1000.0 / kIdleMs;
}

// Milliseconds from a typed key to its echo, the median of many; the line is wiped afterwards.
std::optional<double> keyLatency(TermModel &model)
{
    bool echoed = false;
    // Any x in the output counts as the echo, so the shell must be quiet at its prompt when this
    // starts.
    const QMetaObject::Connection tap = QObject::connect(model.sshClient, &SshConnection::shellOutput, model.sshClient,
                                                         [&echoed](const QByteArray &chunk) { echoed = echoed || chunk.contains('x'); });
    std::vector<double> samples;
    for (int press = 0; press < kKeyPresses; ++press) {
        // Cleared before the key is typed, so the echo of the previous press cannot end this wait.
        echoed = false;
        QElapsedTimer timer;
        timer.start();
        model.terminal.textInput(QStringLiteral("x"));
        // A timeout leaves the loop and not the function, so the tap is still removed and the line
        // still wiped; the short sample count then reports the failure.
        if (!waitFor([&echoed] { return echoed; }))
            break;
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The lambda holds a reference to the local flag, so it must be gone before this function
    // returns.
    QObject::disconnect(tap);
    // Ctrl-U, which erases the input line, so the typed x characters are never run as a command.
    model.terminal.textInput(QStringLiteral("\x15"));
    if (samples.size() != std::size_t(kKeyPresses))
        return std::nullopt;
    // Only the element at index 100 needs its sorted place; for 200 samples that is the upper of
    // the two middle ones.
    std::nth_element(samples.begin(), samples.begin() + kKeyPresses / 2, samples.end());
    return samples[kKeyPresses / 2];
}

bool run(int mebibytes, int runs)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !PayloadGenerator::make(folder.path(), mebibytes))
        return fail(QStringLiteral("could not make the payload with ") + PayloadGenerator::script());
    const QString payload = folder.filePath(QStringLiteral("scrolling.vte"));
    // Rates use the file's real size, as the generator need not hit the asked MiB to the byte.
    const qint64 size = QFileInfo(payload).size();
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started)
        return fail(started.error());
    // Comes before the first login, because on Linux a new process inherits the CPU set of its
    // parent.
    std::fprintf(stderr, "session_bench: %s\n", qPrintable(LoopbackCpus::split(sshd.processId())));

    BenchSessionWorld world(folder.filePath(QStringLiteral("data")));
    const Result<std::shared_ptr<HostModel>> host = world.hostOf(sshd, QStringLiteral("bench"));
    if (!host)
        return fail(host.error());
    TermModel model(std::make_unique<TerminalEmulator>(VtPayloads::kCols, VtPayloads::kRows, VtPayloads::kScrollback),
                    host.value(), host.value()->id, nullptr);
    if (Status connected = BenchSessionWorld::connect(model); !connected)
        return fail(connected.error());

    // The login shell's start-up is no part of the figure.
    if (!ShellMarker::run(model, QStringLiteral("true"), kReadyMarker))
        return fail(QStringLiteral("the shell did not start"));
    const QString command = QStringLiteral("cat ") + payload;
    // Numbers the end markers, bench-done-marker0, bench-done-marker1 and on, so one left from an
    // earlier copy cannot end a later run.
    int copies = 0;
    std::vector<Contender> contenders = {
        {"session", runs,
         [&]() -> std::optional<TimedRun> {
             QElapsedTimer timer;
             timer.start();
             // An empty result tells the rounds that this run failed, so no time is recorded for
             // it.
             if (!ShellMarker::run(model, command, kDoneMarker + QByteArray::number(copies++)))
                 return std::nullopt;
             return TimedRun{timer.nsecsElapsed() / 1e9, 0};
         }},
        {"openssh", runs, [&] { return OpensshClient::copy(sshd, command, false); }},
        {"openssh_pty", runs, [&] { return OpensshClient::copy(sshd, command, true); }},
    };
    if (Status finished = ContenderRounds::run(contenders); !finished)
        return fail(finished.error());
    const auto rate = [size](const Contender &contender) {
        return VtPayloads::megabytesPerSecond(size, contender.samples.seconds());
    };
    // These two times have the login subtracted, so a small payload can leave zero or less, which
    // gives no usable rate. The session's time has nothing subtracted and needs no such test.
    if (contenders[1].samples.seconds() <= 0 || contenders[2].samples.seconds() <= 0)
        return fail(QStringLiteral("the payload is too small to time beside OpenSSH's login"));
    const double session = rate(contenders[0]);
    const double openssh = rate(contenders[1]);
    const double opensshPty = rate(contenders[2]);
    // A ratio above 1 means the session was faster: 150 MB/s beside 100 MB/s prints 1.50 x.
    std::printf("session: %.1f MB/s\nopenssh: %.1f MB/s\nratio: %.2f x\nopenssh_pty: %.1f MB/s\nratio_pty: %.2f x\n",
                session, openssh, session / openssh, opensshPty, session / opensshPty);
    std::printf("idle_wakeups: %.1f /s\n", idleWakeups());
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
    QStringList arguments = app.arguments().mid(1);
    bool isNumber = true;
    int runs = 5;
    // A lone --runs does not match here; it is then read as the MiB argument, fails to parse and
    // brings up the usage text.
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--runs")) {
        runs = arguments[1].toInt(&isNumber);
        arguments = arguments.mid(2);
    }
    // A bad --runs value skips this parse, since toInt would set isNumber again and hide the first
    // error.
    const int mebibytes = isNumber ? arguments.value(0, QStringLiteral("100")).toInt(&isNumber) : 0;
    if (arguments.size() > 1 || !isNumber || mebibytes < 1 || runs < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Checked before the payload is made, so a machine without ssh stops at once.
    if (!BenchPeers::present("session_bench", {"ssh"}))
        return 1;
    return run(mebibytes, runs) ? 0 : 1;
}
