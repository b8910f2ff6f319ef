// What a flood in one session costs the others, and what an idle window costs, in the application's own
// window and views under an X server, against sessions to a local sshd.
#include "bench_peers.h"
#include "bench_session_world.h"
#include "loopback_cpus.h"
#include "openssh_client.h"
#include "payload_generator.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"
#include "timed_samples.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/term_model.h"
#include "core/session/host_key_asker.h"
#include "core/session/session_services.h"
#include "core/storage/store_helper.h"
#include "core/term/terminal_emulator.h"
#include "platform/data_protection.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/home/guarded_application.h"
#include "view/desktop/home/home_window.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/index/route_table.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/term/page/term_pane.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/new_features_carousel.h"
#include "view/desktop/term/widget/term_widget.h"
#include "view/terminal/terminal_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Drives the real window through a fixed series of measurements and prints each figure as a name
// and a value on stdout, with failures on stderr. main prepares a temporary home, the payloads and
// the sshd, and FloodRun then goes from idle pages to floods, to Ctrl+C and to an idle session,
// each step using the hosts or sessions the one before left behind. Waiting is done by running the
// event loop, so the window goes on working on the main thread meanwhile. Keys come from a second
// thread, and event filters on the terminal view note when their result is painted. These share
// one clock, so a sending time and a paint time can be subtracted directly.
constexpr char kUsage[] =
    "usage: flood_bench [--idle-seconds N] [--flood-seconds N]\n"
    "  (under an X server: xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/flood_bench)\n"
    "  Starts Ovrant's window on a data folder of its own and an sshd on 127.0.0.1, then prints:\n"
    "  idle_cpu_<page> (% of a core, the whole process) and idle_wakeups_<page> (/s, the main thread) over\n"
    "  --idle-seconds (20) on the empty host list, the list with 12 hosts, the settings page and an idle\n"
    "  connected session, beside xterm running `ssh -tt` idle; echo_during_flood_p50/p99 (ms), from a key\n"
    "  typed into session B every 50 ms for --flood-seconds (10) to its echo painted, while session A floods\n"
    "  (`cat /dev/urandom | base64` or the scrolling payload in a loop) in a background tab and in a visible\n"
    "  split, beside the same with A idle; ui_thread_busy (%) and the largest RSS (MB) during each flood; and\n"
    "  ctrl_c_to_prompt (ms, median of 10) from Ctrl+C typed into a flooding session to its prompt painted,\n"
    "  beside `ssh -tt` in a pty that gets the same Ctrl+C and waits for the prompt's bytes, the two taking turns.\n"
    "  On four CPUs or more, the sshd and what it starts get the upper half of them and the rest the lower half,\n"
    "  as a remote server's work would not take the client's CPUs. Its logins get a home of their own, so\n"
    "  they run none of this account's start-up files.\n";
// A login shell may take long to start on a busy machine.
constexpr int kConnectMs = BenchSessionWorld::kTimeoutMs;
// Left to pass before an idle measurement, so that the work of opening a page or closing a session
// is not counted as idle cost.
constexpr int kSettleMs = 3000;
// The what's-new dialog opens once the store has answered whether it was seen.
constexpr int kWhatsNewMs = 10000;
// A screen whose text has not changed for this long counts as still.
constexpr int kQuietMs = 700;
// At this pace the default flood of 10 seconds takes 10 * 1000 / 50 = 200 keys.
constexpr int kKeyMs = 50;
constexpr int kFloodStartMs = 1000;
// Echoes still under way when the typing ends get this long to be painted before their keys count
// as lost.
constexpr int kEchoTailMs = 5000;
constexpr int kPromptMs = 30000;
constexpr int kCtrlCRuns = 10;
constexpr int kListHosts = 12;
constexpr int kPayloadMiB = 16;
const QUrl kUnreachableService(QStringLiteral("http://127.0.0.1:9"));
// Split in the typed line, so only the shell's prompt holds it whole; base64 has neither '$' nor ' '.
const QString kSetPrompt = QStringLiteral("PS1='fl''ood$ '\r");
// Without the prompt's last space, because the cursor row is trimmed before it is compared with
// this; kPromptBytes keeps the space, as it is looked for in the raw output.
const QString kPrompt = QStringLiteral("flood$");
const QByteArray kPromptBytes = "flood$ ";
// Session B counts the keys it reads on its cursor row, so a painted count shows every key up to it.
const QString kCountKeys = QStringLiteral("stty -echo; n=0; while IFS= read -rsn1 c; do n=$((n+1)); printf '\\rkey%06d' \"$n\"; done\r");
// Six digits, to match the %06d that kCountKeys prints.
const QRegularExpression kKeyCount(QStringLiteral("key(\\d{6})"));
// Runs until interrupted; the carriage return at the end stands for the Enter key, as in the other
// typed commands.
const QString kBase64Flood = QStringLiteral("cat /dev/urandom | base64\r");

// The result is false in every case, so a bool step can print its reason and give up in one
// statement; callers with another return type call it and then return their own empty value.
bool fail(const QString &why)
{
    std::fprintf(stderr, "flood_bench: %s\n", qPrintable(why));
    return false;
}

// Gives 0 instead of dividing when the peer's figure is 0, as percentile returns for an empty
// list.
double ratio(double ours, double theirs)
{
    return theirs > 0 ? ours / theirs : 0;
}

// CPU seconds of a whole process, or of one of its threads, from Linux's /proc.
double procCpuSeconds(const QString &statPath)
{
    QFile file(statPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The command's name stands in parentheses and may itself hold spaces or a ')', so the split
    // starts after the last one.
    const QByteArray stat = file.readAll();
    // The fields after the command's closing parenthesis, from the state on: utime and stime are 12th and 13th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The line is read up to index 12 below, so fewer than 13 fields cannot be used.
    if (fields.size() < 13)
        return 0;
    // Both times are in clock ticks: with 100 ticks a second, 150 of user time and 50 of system
    // time make 2.0 seconds.
    return double(fields[11].toULongLong() + fields[12].toULongLong()) / double(sysconf(_SC_CLK_TCK));
}

// How often the thread went to sleep and was woken.
quint64 wakeupsOf(pid_t pid, pid_t thread)
{
    // A voluntary switch is counted when a thread gives up the CPU by itself, mostly to wait, so
    // the count grows with each sleep and not when the scheduler merely takes the CPU away.
    QFile file(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(thread));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toULongLong();
    return 0;
}

double residentMegabytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Counts only the thread that calls it. echoes calls it on the UI thread, so the key-typing thread
// and other threads stay out of the busy figure.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A process and the programs it started, idle: the CPU of them all and the wake-ups of its main thread.
struct IdleCost
{
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;

    // Reads the counters, runs the event loop for the given time and reads them again, so our own
    // window goes on living while it is measured. The differences are divided by the time that
    // really passed, which may be longer than asked: 0.4 CPU seconds over 20 seconds give 2 %. The
    // children add to the CPU figure but not to the wake-ups.
    static IdleCost over(pid_t pid, const QList<pid_t> &children, int milliseconds)
    {
        const auto cpu = [&] {
            double seconds = procCpuSeconds(QStringLiteral("/proc/%1/stat").arg(pid));
            for (pid_t child : children)
                seconds += procCpuSeconds(QStringLiteral("/proc/%1/stat").arg(child));
            return seconds;
        };
        const double cpuBefore = cpu();
        // On Linux the main thread's id equals the process id, so passing pid twice picks that
        // thread.
        const quint64 wakeupsBefore = wakeupsOf(pid, pid);
        QElapsedTimer clock;
        clock.start();
        BenchSessionWorld::runEventsFor(milliseconds);
        const double seconds = clock.nsecsElapsed() / 1e9;
        return {(cpu() - cpuBefore) * 100 / seconds, double(wakeupsOf(pid, pid) - wakeupsBefore) / seconds};
    }
};

// OpenSSH's client with a pty and the login shell.
QStringList sshTtLogin(const SshdFixture &sshd)
{
    return QStringList{OpensshClient::program(), QStringLiteral("-tt")} << OpensshClient::login(sshd);
}

// Answers yes to each host key at once, so that connecting to the run's own sshd does not wait for
// a person at a dialog.
class AcceptingAsker : public HostKeyAsker
{
public:
    void ask(const HostKeyQuestion &, Answer answer) override { answer(true); }
};

// Gives null until the window is visible, which is what openWindow polls for; later callers must
// still be ready for null.
HomeWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<HomeWindow *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// A null pane, or one whose body is not a TermWidget, gives null, so callers check the result once
// instead of each step on the way.
TerminalView *viewOf(TermPane *pane)
{
    auto *terminal = pane ? qobject_cast<TermWidget *>(pane->body()) : nullptr;
    return terminal ? terminal->terminalView() : nullptr;
}

QString cursorRow(const TermModel &session)
{
    const TerminalEmulator &terminal = session.terminal;
    return terminal.rowText(terminal.cursorBufferRow());
}

// Waits until the session's screen has stayed still for a moment.
void waitForQuiet(const TermModel &session)
{
    // Every change of the text restarts the timer, so the wait ends only after kQuietMs without
    // one. A screen that goes on changing ends it at kConnectMs, and the caller is not told which
    // of the two happened.
    QString shown = session.terminal.bufferText();
    QElapsedTimer still;
    still.start();
    BenchSessionWorld::waitFor(
        [&] {
            const QString now = session.terminal.bufferText();
            if (now != shown) {
                shown = now;
                still.restart();
            }
            return still.elapsed() >= kQuietMs;
        },
        kConnectMs);
}

// The whole trimmed row must equal the prompt, so a row that still has a command typed after the
// prompt does not pass.
bool waitForPrompt(const TermModel &session)
{
    return BenchSessionWorld::waitFor([&] { return cursorRow(session).trimmed() == kPrompt; }, kPromptMs);
}

// Keys typed into a view from a thread of their own every kKeyMs, as the window system's keys come: also
// while the UI thread is busy. Also the largest resident memory of the process meanwhile.
class KeyTyper : public QThread
{
public:
    // The clock is held by reference and must already be running, and both it and the view must
    // outlive the thread.
    KeyTyper(QWidget *view, const QElapsedTimer &clock, int keys) : m_view(view), m_clock(clock), m_keys(keys) {}

    void run() override
    {
        for (int key = 0; key < m_keys; ++key) {
            {
                // The time is stored before the key is posted. The other way round, the UI thread
                // could paint the count of a key whose sending time is not in the list yet.
                QMutexLocker lock(&m_mutex);
                m_sent.push_back(m_clock.nsecsElapsed());
            }
            // postEvent may be called from any thread and only queues the event, which the queue
            // then owns, so a busy UI thread delays the key's handling but not the next key.
            QCoreApplication::postEvent(m_view, new QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier,
                                                              QStringLiteral("1")));
            // One sample per key. Only this thread writes the value, so a separate load and store
            // are enough; it is atomic because the UI thread reads it.
            m_largestRss = std::max(m_largestRss.load(), residentMegabytes());
            QThread::msleep(kKeyMs);
        }
    }

    // When each key went out, in nanoseconds of the shared clock.
    std::vector<qint64> sent()
    {
        QMutexLocker lock(&m_mutex);
        return m_sent;
    }
    double largestRss() const { return m_largestRss; }

private:
    QWidget *m_view;
    const QElapsedTimer &m_clock;
    int m_keys;
    QMutex m_mutex;
    std::vector<qint64> m_sent;
    std::atomic<double> m_largestRss{0};
};

// Times each key of a typer from its sending to the first paint of the view that shows its count.
class EchoWatch : public QObject
{
public:
    // Latencies are kept in key order: entry i belongs to the i-th key of this typer. countBefore
    // is what the session had counted before the first of them, as its counter runs on from one
    // measurement to the next.
    EchoWatch(TerminalView *view, const TermModel &session, KeyTyper &typer, const QElapsedTimer &clock, int countBefore)
        : m_view(view), m_session(session), m_typer(typer), m_clock(clock), m_countBefore(countBefore)
    {
        m_view->installEventFilter(this);
    }
    ~EchoWatch() override { m_view->removeEventFilter(this); }

    std::vector<double> latencies;
    int painted() const { return int(latencies.size()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            onPaint();
        // False lets the event go on to the view; true would swallow it and nothing would be
        // painted.
        return false;
    }

private:
    void onPaint()
    {
        // Taken before the row is read and matched, so that this work is not added to the latency.
        // The filter runs ahead of the view's own handling, so this is the moment the paint
        // begins.
        const qint64 now = m_clock.nsecsElapsed();
        const QRegularExpressionMatch count = kKeyCount.match(cursorRow(m_session));
        if (!count.hasMatch())
            return;
        // One paint may answer several keys. With 200 counted before, a row showing key000203
        // means three keys are through; if one had its latency already, the second and third both
        // get this paint's time.
        const int shown = count.captured(1).toInt() - m_countBefore;
        // A copy made under the typer's lock, as its thread may be adding the next key at this
        // moment.
        const std::vector<qint64> sent = m_typer.sent();
        while (painted() < shown && painted() < int(sent.size()))
            latencies.push_back(double(now - sent[std::size_t(painted())]) / 1e6);
    }

    TerminalView *m_view;
    const TermModel &m_session;
    KeyTyper &m_typer;
    const QElapsedTimer &m_clock;
    int m_countBefore;
};

// Takes the list by value, as it has to be sorted and the caller's order must stay. Of 200 values,
// a share of 0.5 picks index 100 and 0.99 picks index 198; the limit to the last index covers a
// share of 1. An empty list gives 0.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

struct EchoFigures
{
    double p50 = 0;
    double p99 = 0;
    double uiBusyPercent = 0;
    double largestRss = 0;
};

struct Options
{
    int idleSeconds = 20;
    int floodSeconds = 10;
};

// The application's window with its sessions, and the peers beside it.
class FloodRun
{
public:
    // Options and server are kept as references, so both must outlive the run, as they do in main.
    FloodRun(const Options &options, const SshdFixture &sshd, QString payload)
        : m_options(options), m_sshd(sshd), m_payload(std::move(payload))
    {
        // Started once and not restarted, as the typer and the paint watchers all measure against
        // it.
        m_clock.start();
    }

    // The order is part of the measurement: the empty list can only be measured before storeHosts
    // fills it, floods opens the sessions that ctrlC goes on with, and ctrlC leaves a single
    // session at its prompt for idleSession. The first step that fails ends the run, and figures
    // already printed stay valid.
    bool run()
    {
        if (!openWindow())
            return false;
        printIdle("hosts_empty", ourIdle(QString::fromLatin1(IndexState::kHostsRoute)));
        if (!storeHosts())
            return false;
        printIdle("hosts_12", ourIdle(QString::fromLatin1(IndexState::kHostsRoute)));
        printIdle("settings", ourIdle(QStringLiteral("/setting")));
        return floods() && ctrlC() && idleSession();
    }

private:
    bool openWindow()
    {
        m_startup = std::make_unique<AppStartup>(StoreHelper::instance(), StoreEngine::instance().registry(),
                                                 m_protection, kUnreachableService);
        m_startup->run();
        if (!BenchSessionWorld::waitFor([] { return mainWindow() != nullptr; }, kConnectMs))
            return fail(QStringLiteral("the main window did not open"));
        // Set before the first session is opened, since connecting is when a host key may be asked
        // about.
        Locator::get<SessionServices>().hostKeyAsker = std::make_shared<AcceptingAsker>();
        Locator::getOrPut<MenuLogic>();
        return true;
    }

    IdleCost ourIdle(const QString &route)
    {
        Locator::get<IndexLogic>().navigate(route);
        BenchSessionWorld::runEventsFor(kSettleMs);
        // No children are passed, so the figure is that of this process alone, the bench's own
        // code included.
        return IdleCost::over(getpid(), {}, m_options.idleSeconds * 1000);
    }

    void printIdle(const char *page, const IdleCost &cost)
    {
        std::printf("idle_cpu_%s: %.2f %%\nidle_wakeups_%s: %.1f /s\n", page, cost.cpuPercent, page,
                    cost.wakeupsPerSecond);
        // When stdout is a pipe or a file it is buffered, so without the flush finished figures
        // would not show until much later.
        std::fflush(stdout);
    }

    // The fixture's client key, one host for the sessions and the rest of a list of twelve.
    bool storeHosts()
    {
        QFile key(m_sshd.clientKeyPath());
        if (!key.open(QIODevice::ReadOnly))
            return fail(key.fileName() + ": " + key.errorString());
        auto certificate = std::make_shared<CertificateModel>();
        certificate->id = QStringLiteral("flood-key");
        certificate->privateKey = QString::fromUtf8(key.readAll());
        int stored = 0;
        // Storing is answered through a callback, which counts up; the wait below runs the event
        // loop until the key and the twelve hosts make 13 answers.
        Locator::get<CertificateServiceLogic>().addCertificate(certificate, [&](Status) { ++stored; });
        for (int index = 0; index < kListHosts; ++index) {
            auto host = std::make_shared<HostModel>();
            host->id = QStringLiteral("flood-%1").arg(index);
            host->name = QStringLiteral("flood host %1").arg(index + 1);
            host->ipAddress = SshdFixture::host();
            // All the hosts point at the same sshd. Only flood-0 is ever connected to; the others
            // are there to fill the list.
            host->port = m_sshd.port();
            host->username = TestAccount::currentUser();
            host->encoding = QStringLiteral("utf-8");
            host->certificateId = certificate->id;
            Locator::get<HostServiceLogic>().addHost(host, [&](Status) { ++stored; });
        }
        if (!BenchSessionWorld::waitFor([&] { return stored == kListHosts + 1; }, kConnectMs))
            return fail(QStringLiteral("the hosts were never stored"));
        return true;
    }

    // Passes the session through once it has a shell, shows something on its cursor row and has
    // gone still, and gives null if either of the first two does not come in time. A null session
    // is accepted and comes back as null, so callers can pass on a lookup that found nothing.
    std::shared_ptr<TermModel> connected(std::shared_ptr<TermModel> session)
    {
        const bool up = session && BenchSessionWorld::waitFor(
                                       [&] { return session->hasShell && session->status.value() == TermStatus::Connected; },
                                       kConnectMs);
        // The login's messages end with an empty row; the shell's prompt comes after them.
        if (!up || !BenchSessionWorld::waitFor([&] { return !cursorRow(*session).trimmed().isEmpty(); }, kConnectMs))
            return nullptr;
        waitForQuiet(*session);
        return session;
    }

    std::shared_ptr<TermModel> openSession()
    {
        // Opening a connection makes it the active main tab, so the new session is then looked up
        // through the active key.
        Locator::getOrPut<HostsLogic>().newConnectTerm(QStringLiteral("flood-0"));
        TermState &terms = Locator::get<TermLogic>().state;
        return connected(terms.mainTerms.find(terms.activeMainKey.value()));
    }

    // The what's-new dialog of a first terminal view, read to its end as a new user would.
    static void dismissWhatsNew()
    {
        // The result is not needed: if no dialog comes in time, the second wait finds none open
        // and ends after its first pass.
        BenchSessionWorld::waitFor([] { return NewFeaturesCarousel::opened() != nullptr; }, kWhatsNewMs);
        BenchSessionWorld::waitFor(
            [] {
                NewFeaturesCarousel *carousel = NewFeaturesCarousel::opened();
                // One click per pass, since the dialog may have several pages; the events run
                // after it let the next page appear or the dialog close before it is looked at
                // again.
                if (carousel && carousel->mainButton())
                    carousel->mainButton()->click();
                BenchSessionWorld::runEventsFor(kQuietMs);
                return NewFeaturesCarousel::opened() == nullptr;
            },
            kConnectMs);
    }

    TermPage *termPage() const { return mainWindow() ? mainWindow()->findChild<TermPage *>() : nullptr; }

    // Gives 0 when the cursor row holds no count, which is the state before the first key has been
    // read.
    int keyCount(const TermModel &session) const
    {
        const QRegularExpressionMatch count = kKeyCount.match(cursorRow(session));
        return count.hasMatch() ? count.captured(1).toInt() : 0;
    }

    // Keys into B for the flood's time while A runs the command (none: A idles).
    std::optional<EchoFigures> echoes(TermModel &flooding, TermModel &typedInto, TerminalView *view,
                                      const QString &command)
    {
        // The command is typed straight into the session's terminal and needs no view, so it also
        // works for a session in a background tab. The pause lets the flood get going before the
        // first key.
        if (!command.isEmpty()) {
            flooding.terminal.textInput(command);
            BenchSessionWorld::runEventsFor(kFloodStartMs);
        }
        const int keys = m_options.floodSeconds * 1000 / kKeyMs;
        KeyTyper typer(view, m_clock, keys);
        // The count is read before the typer starts, or keys already echoed would be taken for old
        // ones. Being declared after the typer, the watch also goes away before it.
        EchoWatch watch(view, typedInto, typer, m_clock, keyCount(typedInto));
        const double cpuBefore = threadCpuSeconds();
        QElapsedTimer flood;
        flood.start();
        typer.start();
        // The waiting itself runs the event loop, and that is where the posted keys are handled
        // and the view is painted.
        BenchSessionWorld::waitFor([&] { return typer.isFinished(); }, kConnectMs);
        // CPU time of the UI thread over the time passed: 4 seconds of work in a flood of 10 make
        // 40 %. It is taken before the flood is stopped, so the quiet afterwards does not thin it
        // out.
        const double busy = (threadCpuSeconds() - cpuBefore) * 100 / (flood.nsecsElapsed() / 1e9);
        if (!command.isEmpty()) {
            flooding.terminal.textInput(QStringLiteral("\x03"));
            if (!waitForPrompt(flooding)) {
                fail(QStringLiteral("the flood did not stop at Ctrl+C; the cursor row shows \"%1\"")
                         .arg(cursorRow(flooding)));
                return std::nullopt;
            }
        }
        // Echoes painted only after the flood has ended still count with their full delay. Leaving
        // them out would drop the slowest keys and flatter the 99th percentile.
        BenchSessionWorld::waitFor([&] { return watch.painted() >= keys; }, kEchoTailMs);
        if (watch.painted() < keys) {
            fail(QStringLiteral("%1 of %2 keys were never painted; the cursor row shows \"%3\"")
                     .arg(keys - watch.painted())
                     .arg(keys)
                     .arg(typedInto.terminal.bufferText().right(600)));
            return std::nullopt;
        }
        return EchoFigures{percentile(watch.latencies, 0.5), percentile(watch.latencies, 0.99), busy, typer.largestRss()};
    }

    // The idle figure first, then each flood beside it.
    bool echoesIn(const char *where, TermModel &flooding, TermModel &typedInto, TerminalView *view)
    {
        // Measured anew for each place, as a split may paint at another cost than a single pane.
        // It is what the flood's p99 is divided by: 30 ms during a flood beside 10 ms idle prints
        // 3.00 x.
        const std::optional<EchoFigures> idle = echoes(flooding, typedInto, view, QString());
        if (!idle)
            return false;
        std::printf("echo_idle_p50_%s: %.1f ms\necho_idle_p99_%s: %.1f ms\n", where, idle->p50, where, idle->p99);
        const struct
        {
            const char *name;
            QString command;
        } floods[] = {
            {"base64", kBase64Flood},
            {"scrolling", QStringLiteral("while :; do cat %1; done\r").arg(m_payload)},
        };
        for (const auto &flood : floods) {
            const std::optional<EchoFigures> figures = echoes(flooding, typedInto, view, flood.command);
            if (!figures)
                return false;
            std::printf("echo_during_flood_p50_%s_%s: %.1f ms\necho_during_flood_p99_%s_%s: %.1f ms\n"
                        "echo_during_flood_p99_ratio_%s_%s: %.2f x\nui_thread_busy_%s_%s: %.0f %%\n"
                        "rss_largest_%s_%s: %.0f MB\n",
                        where, flood.name, figures->p50, where, flood.name, figures->p99, where, flood.name,
                        ratio(figures->p99, idle->p99), where, flood.name, figures->uiBusyPercent, where, flood.name,
                        figures->largestRss);
            std::fflush(stdout);
        }
        return true;
    }

    bool floods()
    {
        // The second session opened becomes the active tab, so this order puts the flooding one in
        // the background and the typed-into one in the main pane.
        m_flooding = openSession();
        m_typedInto = openSession();
        dismissWhatsNew();
        TermPage *page = termPage();
        if (!m_flooding || !m_typedInto || !page) {
            TermState &terms = Locator::get<TermLogic>().state;
            for (const QString &id : terms.mainTerms.ids())
                std::fprintf(stderr, "--- %s\n", qPrintable(terms.mainTerms.find(id)->terminal.bufferText().right(400)));
            return fail(QStringLiteral("the sessions did not connect"));
        }
        m_flooding->terminal.textInput(kSetPrompt);
        // From here on this shell reads single keys and prints their count in place of an echo. It
        // must be running before echoes types into it, or the keys would land on the command line.
        m_typedInto->terminal.textInput(kCountKeys);
        waitForQuiet(*m_typedInto);
        if (!waitForPrompt(*m_flooding))
            return fail(QStringLiteral("the prompt was not set: ") + m_flooding->terminal.bufferText().right(600));
        TerminalView *typedView = viewOf(page->mainPane());
        if (!typedView || !typedView->isVisible())
            return fail(QStringLiteral("the session's view is not shown"));
        if (!echoesIn("background_tab", *m_flooding, *m_typedInto, typedView))
            return false;

        TermLogic &logic = Locator::get<TermLogic>();
        // The split gets a session of its own, which shows up under the active split key; that new
        // session is the one that floods next, beside the typed-into one.
        logic.splitTerm(m_flooding->id);
        TermState &state = logic.state;
        std::shared_ptr<TermModel> beside;
        // The lambda also stores what it finds, so beside is the new session after the wait, or
        // null on a timeout, which connected turns into the failure below.
        BenchSessionWorld::waitFor(
            [&] { return (beside = state.splitTerms.find(state.activeSplitKey.value())) != nullptr; }, kConnectMs);
        m_split = connected(beside);
        if (!m_split)
            return fail(QStringLiteral("the split session did not connect"));
        m_split->terminal.textInput(kSetPrompt);
        if (!waitForPrompt(*m_split))
            return fail(QStringLiteral("the prompt was not set"));
        return echoesIn("split", *m_split, *m_typedInto, typedView);
    }

    // The active session floods; Ctrl+C typed into its view, until its prompt is painted.
    bool ctrlC()
    {
        TermLogic &logic = Locator::get<TermLogic>();
        // Both flooding sessions are closed and our pointers to them dropped, so that only the
        // session under test takes the client's and the server's time.
        logic.closeTerm(m_split->id);
        logic.closeTerm(m_flooding->id);
        m_split.reset();
        m_flooding.reset();
        BenchSessionWorld::runEventsFor(kSettleMs);
        TermModel &session = *m_typedInto;
        // Ends the key-counting loop and brings the shell back, so that the prompt can be set here
        // too.
        session.terminal.textInput(QStringLiteral("\x03"));
        waitForQuiet(session);
        session.terminal.textInput(kSetPrompt);
        TerminalView *view = viewOf(termPage()->mainPane());
        if (!view || !waitForPrompt(session))
            return fail(QStringLiteral("the prompt was not set"));
        SshTtPty ssh(m_sshd);
        // The peer gets the same prompt as ours before the first run, so both wait for the same
        // text.
        if (!ssh.started() || !ssh.send(kSetPrompt.toUtf8()) || !ssh.readUntilPrompt())
            return fail(QStringLiteral("ssh -tt in a pty did not give a prompt"));
        // Ours and the peer's runs take turns, so the server's other work (the monitor's scripts, a closed
        // session's last ones) weighs on both alike.
        std::vector<double> ours;
        std::vector<double> theirs;
        for (int run = 0; run < kCtrlCRuns; ++run) {
            const std::optional<double> our = ourCtrlC(session, view);
            if (!our)
                return fail(QStringLiteral("the prompt was never painted after Ctrl+C"));
            ours.push_back(*our);
            const std::optional<double> their = sshTtCtrlC(ssh);
            if (!their)
                return fail(QStringLiteral("ssh -tt gave no prompt after Ctrl+C"));
            theirs.push_back(*their);
        }
        const double median = TimedSamples::median(ours);
        // With the median, one run held up by other work on the machine does not move the result.
        const double peer = TimedSamples::median(theirs);
        std::printf("ctrl_c_to_prompt: %.1f ms\nssh_tt_ctrl_c_to_prompt: %.1f ms\nctrl_c_to_prompt_ratio: %.2f x\n",
                    median, peer, ratio(median, peer));
        std::fflush(stdout);
        return true;
    }

    // Starts a flood, lets it run, then sends Ctrl+C as a key event to the view, so the time
    // covers the way through the view as well as the network, the shell and the painting. The time
    // is taken just before the key is posted.
    std::optional<double> ourCtrlC(TermModel &session, TerminalView *view)
    {
        session.terminal.textInput(kBase64Flood);
        BenchSessionWorld::runEventsFor(kFloodStartMs);
        std::optional<qint64> painted;
        // Set up only after the flood has run for a while: the prompt on which the command was
        // typed has left the cursor row by then and cannot be taken for the new one.
        PromptPaint watch(view, session, painted, m_clock);
        const qint64 typed = m_clock.nsecsElapsed();
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier,
                                                        QStringLiteral("\x03")));
        if (!BenchSessionWorld::waitFor([&] { return painted.has_value(); }, kPromptMs))
            return std::nullopt;
        return double(*painted - typed) / 1e6;
    }

    // Notes the first paint of the view whose cursor row is the prompt.
    class PromptPaint : public QObject
    {
    public:
        PromptPaint(TerminalView *view, const TermModel &session, std::optional<qint64> &painted,
                    const QElapsedTimer &clock)
            : m_view(view), m_session(session), m_painted(painted), m_clock(clock)
        {
            m_view->installEventFilter(this);
        }
        ~PromptPaint() override { m_view->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            // A time already noted is kept, so later paints of the same prompt do not move it. The
            // row is checked only on a paint, so a prompt that has arrived but is not drawn yet
            // does not count.
            if (event->type() == QEvent::Paint && !m_painted && cursorRow(m_session).trimmed() == kPrompt)
                m_painted = m_clock.nsecsElapsed();
            return false;
        }

    private:
        TerminalView *m_view;
        const TermModel &m_session;
        std::optional<qint64> &m_painted;
        const QElapsedTimer &m_clock;
    };

    // OpenSSH's client on the pty's slave side, read and written by us at the master.
    class SshTtPty
    {
    public:
        explicit SshTtPty(const SshdFixture &sshd)
        {
            // argv holds bare pointers into these arrays, so they must live until execvp has run
            // in the child. The list is complete before the pointers are taken, as it must not
            // change afterwards.
            std::vector<QByteArray> owned;
            for (const QString &argument : sshTtLogin(sshd))
                owned.push_back(argument.toLocal8Bit());
            std::vector<char *> argv;
            for (QByteArray &argument : owned)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            // 24 rows and 80 columns; the sizes in pixels are left at 0.
            winsize size{24, 80, 0, 0};
            m_pid = forkpty(&m_master, nullptr, nullptr, &size);
            if (m_pid == 0) {
                execvp(argv[0], argv.data());
                // Reached only if execvp fails. _exit leaves without the parent's exit handlers
                // and without flushing output buffers copied by the fork, which would print their
                // text twice. The parent still sees the client as started, and the failure shows
                // as a prompt that does not come.
                _exit(127);
            }
        }
        ~SshTtPty()
        {
            if (m_pid > 0) {
                kill(m_pid, SIGTERM);
                // Waits for the ended client to be collected, as it would otherwise stay behind as
                // a zombie for the rest of the run.
                waitpid(m_pid, nullptr, 0);
            }
            if (m_master >= 0)
                close(m_master);
        }
        bool started() const { return m_pid > 0; }
        // A write that takes only part of the bytes counts as a failure, just like an error.
        bool send(const QByteArray &bytes) { return write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
        // Reads and throws away what comes. Without a reader the pty's buffer would fill and stall
        // the client, and the flood would stop before Ctrl+C is sent.
        void drainFor(int milliseconds)
        {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < milliseconds)
                readSome(int(milliseconds - timer.elapsed()));
        }
        bool readUntilPrompt()
        {
            QByteArray tail;
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < kPromptMs) {
                const QByteArray chunk = readSome(100);
                // The last 7 bytes of what came before, the prompt's length, are kept in front of
                // the new chunk, so a prompt cut in two is still found: "flo" at the end of one
                // read and "od$ " at the start of the next join up again.
                tail = tail.right(kPromptBytes.size()) + chunk;
                if (tail.contains(kPromptBytes))
                    return true;
            }
            return false;
        }

    private:
        // An empty result stands for a timeout, an error or a closed pty alike; callers go by
        // their own timers. A negative timeout would make poll wait without end, so it is raised
        // to 0.
        QByteArray readSome(int timeoutMs)
        {
            pollfd readable{m_master, POLLIN, 0};
            if (poll(&readable, 1, std::max(timeoutMs, 0)) <= 0)
                return {};
            char buffer[65536];
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            return got > 0 ? QByteArray(buffer, got) : QByteArray();
        }

        pid_t m_pid = -1;
        int m_master = -1;
    };

    // The same run through OpenSSH's client in a pty of its own; the time until the prompt's bytes come.
    static std::optional<double> sshTtCtrlC(SshTtPty &ssh)
    {
        // The peer's flood gets the same lead time as ours, only read from the pty instead of
        // painted.
        ssh.send(kBase64Flood.toUtf8());
        ssh.drainFor(kFloodStartMs);
        QElapsedTimer timer;
        timer.start();
        // The timer is already running when the key is written. Flood bytes still waiting in the
        // pty come before the prompt and must be read first, so they are part of the time.
        if (!ssh.send("\x03") || !ssh.readUntilPrompt())
            return std::nullopt;
        return timer.nsecsElapsed() / 1e6;
    }

    bool idleSession()
    {
        // The session left by ctrlC is still connected and sits at its prompt, which makes it the
        // idle session measured here.
        BenchSessionWorld::runEventsFor(kSettleMs);
        printIdle("session", IdleCost::over(getpid(), {}, m_options.idleSeconds * 1000));
        const std::optional<IdleCost> xterm = xtermIdle();
        if (!xterm)
            return fail(QStringLiteral("xterm with ssh -tt did not start"));
        printIdle("xterm_ssh_tt", *xterm);
        return true;
    }

    // xterm running an idle `ssh -tt`, with what ssh costs.
    std::optional<IdleCost> xtermIdle()
    {
        QProcess xterm;
        // xterm takes all that follows -e as the command to run, so that option has to come last
        // of its own.
        xterm.start(QStringLiteral("xterm"), QStringList{QStringLiteral("-e")} << sshTtLogin(m_sshd));
        if (!xterm.waitForStarted())
            return std::nullopt;
        // Gives xterm time to start ssh and ssh time to log in; the list of children read next
        // would otherwise be empty or the login counted as idle cost.
        BenchSessionWorld::runEventsFor(kSettleMs);
        const pid_t pid = pid_t(xterm.processId());
        QFile childrenFile(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        QList<pid_t> children;
        if (childrenFile.open(QIODevice::ReadOnly))
            for (const QByteArray &child : childrenFile.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    children << pid_t(child.trimmed().toInt());
        const IdleCost cost = IdleCost::over(pid, children, m_options.idleSeconds * 1000);
        xterm.terminate();
        xterm.waitForFinished();
        return cost;
    }

    const Options &m_options;
    const SshdFixture &m_sshd;
    QString m_payload;
    // Members are destroyed in reverse order, so the sessions go first, then the start-up object,
    // and last the protection it was given.
    DataProtection m_protection;
    std::unique_ptr<AppStartup> m_startup;
    QElapsedTimer m_clock;
    std::shared_ptr<TermModel> m_flooding;
    std::shared_ptr<TermModel> m_typedInto;
    std::shared_ptr<TermModel> m_split;
};

// Takes the arguments in pairs of a name and a whole number of at least 1. None at all leaves the
// defaults, a name given twice takes its last value, and an unknown name or a bad number gives
// nothing, which main answers with the usage text.
std::optional<Options> parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype at = 0; at + 1 < arguments.size(); at += 2) {
        bool isNumber = false;
        const int value = arguments[at + 1].toInt(&isNumber);
        if (!isNumber || value < 1)
            return std::nullopt;
        if (arguments[at] == QLatin1String("--idle-seconds"))
            options.idleSeconds = value;
        else if (arguments[at] == QLatin1String("--flood-seconds"))
            options.floodSeconds = value;
        else
            return std::nullopt;
    }
    // The loop stops short of a last argument without a partner, so an odd count is turned down
    // here.
    if (arguments.size() % 2)
        return std::nullopt;
    return options;
}

// A data folder and home of the run's own, so nothing is read from or written to the user's.
void ownFolders(const QString &root)
{
    // The environment has to be set before the application object and the programs started later
    // read it.
    qputenv("HOME", root.toLocal8Bit());
    qputenv("OVRANT_DATA_DIR", (root + QStringLiteral("/data")).toLocal8Bit());
    // These variables would win over HOME for programs that follow the XDG rules; without them the
    // folders fall back to places below the new HOME.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last: the folder is removed only after the run, the
    // server and the application that use it are gone.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    ownFolders(root.path());
    GuardedApplication app(argc, argv);
    const std::optional<Options> options = parse(app.arguments().mid(1));
    // The figures are about painting under an X server, so another Qt platform is turned down as
    // wrong usage with exit code 2; failures of the run itself give 1.
    if (!options || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!BenchPeers::present("flood_bench", {"ssh", "xterm"}))
        return 1;
    if (!PayloadGenerator::make(root.path(), kPayloadMiB)) {
        fail(QStringLiteral("could not make the payloads with ") + PayloadGenerator::script());
        return 1;
    }
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started) {
        fail(started.error());
        return 1;
    }
    // Done before FloodRun opens its window, so all its figures come from the same division of
    // CPUs. The note goes to stderr, which keeps stdout to the figures.
    std::fprintf(stderr, "flood_bench: %s\n", qPrintable(LoopbackCpus::split(sshd.processId())));
    FloodRun run(*options, sshd, root.filePath(QStringLiteral("scrolling.vte")));
    return run.run() ? 0 : 1;
}
