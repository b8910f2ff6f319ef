// The whole road under an X server: sshd -> SSH -> decoder -> emulator -> painted frames of a real TerminalView,
// beside alacritty and xterm running OpenSSH's client on the same payloads, and the transport's own ceiling.
#include "bench_peers.h"
#include "bench_session_world.h"
#include "contender_rounds.h"
#include "loopback_cpus.h"
#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"
#include "openssh_client.h"
#include "paint_counter.h"
#include "timed_samples.h"
#include "payload_generator.h"
#include "shell_marker.h"
#include "support/sshd_fixture.h"
#include "view/desktop/term/term_state.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/term_font.h"
#include "vt_payloads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr char kUsage[] =
    "usage: e2e_bench [--runs N] [--xterm-runs N] [--alacritty-runs N] [--payload NAME]... [MiB]\n"
    "  (under an X server: xvfb-run -s '-screen 0 1920x1080x24' build/bench/e2e_bench)\n"
    "  Makes the payloads of shared/bench/vt_gen.py (100 MiB each by default), starts an sshd on 127.0.0.1 (run\n"
    "  as root: key login as root) and, for each payload, times `cat PAYLOAD; echo SENTINEL` typed into a session\n"
    "  shown in a 1300x800 window until the sentinel is painted (e2e_<payload>, frames_<payload>), alacritty and\n"
    "  xterm running `ssh -tt ... cat PAYLOAD` at the same columns and rows, and `ssh -tt cat > /dev/null`\n"
    "  (ssh_tt_<payload>). Each peer's figure leaves its start and login out (a run of `true` is taken off).\n"
    "  Each contender runs --runs times (5), xterm --xterm-runs times (1, 0 leaves it out), alacritty\n"
    "  --alacritty-runs times (--runs by default, 0 leaves it out), in rounds that each\n"
    "  start with the next contender; every figure is the median of its runs. --payload picks payloads\n"
    "  (scrolling, alt-random, unicode; all by default).\n"
    "  Rates in MB/s (10^6 bytes); ratios are the peer's time over ours; CPU in ms per MB, the peers' with ssh.\n"
    "  On four CPUs or more, the sshd and what it starts get the upper half of them and the rest the lower half,\n"
    "  as a remote server's work would not take the client's CPUs. Its logins get a home of their own, so\n"
    "  they run none of this account's start-up files.\n";
constexpr int kWindowWidth = 1300;
constexpr int kWindowHeight = 800;
constexpr int kScrollback = 1000;
const QByteArray kSentinel = "e2e-sentinel-";

// Returns false so that a caller can report and give up in one statement.
bool fail(const QString &why)
{
    std::fprintf(stderr, "e2e_bench: %s\n", qPrintable(why));
    return false;
}

// One session shown as the terminal page shows it: default theme and font, in a window of the given size.
class ShownSession
{
public:
    // The emulator begins at the payloads' grid, while the window has a size in pixels. Code that
    // needs the real size reads cols() and rows() after connect().
    ShownSession(std::shared_ptr<HostModel> host)
        : m_model(std::make_unique<TerminalEmulator>(VtPayloads::kCols, VtPayloads::kRows, kScrollback), host,
                  host->id, nullptr),
          m_view(new TerminalView(m_model.terminal, &m_window))
    {
        auto *layout = new QVBoxLayout(&m_window);
        // Without margins the view gets the whole window, so the grid depends only on the window's
        // size and the font.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        m_view->setTextStyle(TermFont::style(TermState::kFontSize, QString()));
        m_view->setTheme(Locator::getOrPut<CurrentTermTheme>().currentTheme());
        // The counter sits on the view as an event filter and sees its paint events without any
        // change to the view.
        m_view->installEventFilter(&m_frames);
        m_window.resize(kWindowWidth, kWindowHeight);
    }

    Status connect()
    {
        // The session is connected before the window is shown, then a first frame is awaited, and
        // last a harmless command has to come back through the shell.
        if (Status connected = BenchSessionWorld::connect(m_model); !connected)
            return connected;
        m_window.show();
        BenchSessionWorld::waitFor([this] { return m_view->isVisible() && m_frames.frames > 0; });
        // The shell's start-up and the resize it was told of are behind us before anything is timed.
        return ShellMarker::run(m_model, QStringLiteral("true"), "e2e-ready-marker")
                   ? Status()
                   : Status::failure(QStringLiteral("the shell did not start"));
    }

    int cols() const { return m_model.terminal.cols(); }
    int rows() const { return m_model.terminal.rows(); }

    // From typing the command to the first frame painted after the sentinel reached the terminal.
    std::optional<TimedRun> show(const QString &payload, const QByteArray &sentinel, int &frames)
    {
        MarkerWatch watch(sentinel);
        // The tap reads the raw shell output beside the emulator and does not take it away from
        // it.
        const QMetaObject::Connection tap =
            QObject::connect(m_model.sshClient, &SshConnection::shellOutput, m_model.sshClient,
                             [&watch](const QByteArray &chunk) { watch.onChunk(chunk); });
        // Both baselines are taken before the command is typed, so show() reports only what this
        // run added.
        const int framesBefore = m_frames.frames;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer timer;
        timer.start();
        m_model.terminal.textInput(ShellMarker::typedLine(QStringLiteral("cat ") + payload, sentinel));
        // The cheap flag is tested first, so rows are searched only once the sentinel has come
        // over the connection. The search then waits until the emulator has it on the screen.
        const bool arrived = BenchSessionWorld::waitFor([&] { return watch.seen && onScreen(sentinel); });
        // Disconnected before either return, because the lambda refers to the local watch.
        QObject::disconnect(tap);
        if (!arrived)
            return std::nullopt;
        // The frame that shows the sentinel may already be painted; one more is certainly after it.
        const int framesAtArrival = m_frames.frames;
        // If the last frame was already painted, nothing would cause another and the wait below
        // would run out. This asks for one.
        m_view->update();
        if (!BenchSessionWorld::waitFor([&] { return m_frames.frames > framesAtArrival; }))
            return std::nullopt;
        // Includes the extra frame asked for above.
        frames = m_frames.frames - framesBefore;
        // RUSAGE_SELF covers all threads of this process but not its children, so the sshd's work
        // is not in our figure.
        return TimedRun{timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_SELF) - cpuBefore};
    }

    void close() { m_model.close(); }

private:
    bool onScreen(const QByteArray &sentinel) const
    {
        const TerminalEmulator &terminal = m_model.terminal;
        // Starts at the top of the screen and not at row 0, so the scrollback is left out and the
        // search stays short.
        for (int row = terminal.screenTop(); row < terminal.totalRows(); ++row)
            if (terminal.rowText(row).contains(QString::fromLatin1(sentinel)))
                return true;
        return false;
    }

    // Members are destroyed from the last to the first: the window goes before the model and takes
    // its child view with it, so the view never outlives the terminal it draws.
    TermModel m_model;
    QWidget m_window;
    TerminalView *m_view;
    PaintCounter m_frames;
};

// One run of a program to its end, with the CPU of it and its children; none when it did not finish.
// A terminal emulator peer running OpenSSH's client at the session's size.
struct Peer
{
    const char *name;
    std::function<QStringList(int cols, int rows)> commandLine;
};

// Both command lines end in -e, after which these terminals take the program to run, so the ssh
// command has to come straight after.
const Peer kPeers[] = {
    {"alacritty",
     [](int cols, int rows) {
         return QStringList{QStringLiteral("alacritty"),
                            QStringLiteral("-o"), QStringLiteral("window.dimensions.columns=%1").arg(cols),
                            QStringLiteral("-o"), QStringLiteral("window.dimensions.lines=%1").arg(rows),
                            QStringLiteral("-e")};
     }},
    {"xterm",
     [](int cols, int rows) {
         return QStringList{QStringLiteral("xterm"), QStringLiteral("-geometry"),
                            QStringLiteral("%1x%2").arg(cols).arg(rows), QStringLiteral("-e")};
     }},
};
// Positions in kPeers, to be kept in step with its order.
constexpr int kAlacritty = 0;
constexpr int kXterm = 1;
constexpr const char *kSshTt = "ssh_tt";

struct Options
{
    int mebibytes = 100;
    int runs = 5;
    int xtermRuns = 1;
    // Empty means the same number as runs. Settling that at the point of use makes the order of
    // the two options on the command line irrelevant.
    std::optional<int> alacrittyRuns;
    QStringList payloads;
};

QString figureName(const char *payload)
{
    return QString::fromLatin1(payload).replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool measure(ShownSession &session, const SshdFixture &sshd, const QString &payload, const QByteArray &sentinel,
             const char *name, const Options &options)
{
    const double megabytes = QFileInfo(payload).size() / VtPayloads::kBytesPerMegabyte;
    const QString command = QStringLiteral("cat ") + payload;
    std::vector<double> frames;
    int shown = 0;
    const auto peer = [&](int which) {
        // `which` is captured by value because it is gone once peer() returns. The rest are
        // references to objects that outlive the rounds.
        return [&, which] {
            return OpensshClient::copy(sshd, command, true, kPeers[which].commandLine(session.cols(), session.rows()));
        };
    };
    // Our own contender must stay first: the code below takes element 0 as ours and compares the
    // others with it.
    std::vector<Contender> contenders = {
        {"e2e", options.runs,
         [&]() -> std::optional<TimedRun> {
             int painted = 0;
             // A new number for each run keeps a sentinel still on the screen from ending the next
             // run at once. The third run of the second payload waits for e2e-sentinel-1-2.
             const std::optional<TimedRun> run = session.show(payload, sentinel + QByteArray::number(shown++), painted);
             frames.push_back(painted);
             return run;
         }},
        {kPeers[kAlacritty].name, options.alacrittyRuns.value_or(options.runs), peer(kAlacritty)},
        {kSshTt, options.runs, [&] { return OpensshClient::copy(sshd, command, true); }},
        {kPeers[kXterm].name, options.xtermRuns, peer(kXterm)},
    };
    if (Status finished = ContenderRounds::run(contenders); !finished)
        return fail(finished.error());

    const QByteArray figure = figureName(name).toLatin1();
    const TimedSamples &ours = contenders[0].samples;
    // 100 MB in 2 s prints 50.0 MB/s, and 1 s of CPU for them prints 10.00 ms per MB.
    std::printf("e2e_%s: %.1f MB/s\nframes_%s: %.0f frames\ne2e_cpu_per_mb_%s: %.2f ms\n", figure.constData(),
                megabytes / ours.seconds(), figure.constData(), TimedSamples::median(frames), figure.constData(),
                ours.cpu() * 1000 / megabytes);
    for (const Contender &theirs : std::span(contenders).subspan(1)) {
        // A contender set to 0 runs has no samples to take a median of, so it prints no lines.
        if (theirs.samples.count() == 0)
            continue;
        std::printf("%s_%s: %.1f MB/s\n", theirs.name, figure.constData(), megabytes / theirs.samples.seconds());
        // OpenSSH alone has no terminal whose CPU compares with ours.
        if (theirs.name != kSshTt)
            std::printf("%s_cpu_per_mb_%s: %.2f ms\n", theirs.name, figure.constData(),
                        theirs.samples.cpu() * 1000 / megabytes);
        // A peer at 3 s beside our 2 s gives 1.50 x, so above 1 means that we were faster.
        std::printf("e2e_ratio_%s_%s: %.2f x\n", theirs.name, figure.constData(),
                    theirs.samples.seconds() / ours.seconds());
    }
    // Each payload can take long, so its figures are pushed out now and are not lost in a buffer
    // if a later one fails.
    std::fflush(stdout);
    return true;
}

bool run(const Options &options)
{
    // Holds the payloads and the data folder, and removes them when this function returns. It is
    // declared first so that it outlives everything that uses them.
    QTemporaryDir folder;
    if (!folder.isValid() || !PayloadGenerator::make(folder.path(), options.mebibytes))
        return fail(QStringLiteral("could not make the payloads with ") + PayloadGenerator::script());
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started)
        return fail(started.error());
    // The CPUs are divided before the session logs in, so its processes start after the split. The
    // note goes to stderr to keep stdout for figures.
    std::fprintf(stderr, "e2e_bench: %s\n", qPrintable(LoopbackCpus::split(sshd.processId())));
    BenchSessionWorld world(folder.filePath(QStringLiteral("data")));
    const Result<std::shared_ptr<HostModel>> host = world.hostOf(sshd, QStringLiteral("e2e"));
    if (!host)
        return fail(host.error());
    // One session serves all payloads, so its login and first paint happen once and outside the
    // timings.
    ShownSession session(host.value());
    if (Status connected = session.connect(); !connected)
        return fail(connected.error());
    // Printed only after connect(), when the grid has settled to the window.
    std::printf("size: %d x %d cells\nruns: %d\nxterm_runs: %d\n", session.cols(), session.rows(), options.runs,
                options.xtermRuns);

    int index = 0;
    // The index moves on only for payloads that are measured, and it keeps the sentinels of
    // different payloads apart.
    for (const char *name : VtPayloads::kNames) {
        if (!options.payloads.isEmpty() && !options.payloads.contains(QLatin1String(name)))
            continue;
        const QString payload = folder.filePath(QStringLiteral("%1.vte").arg(QLatin1String(name)));
        if (!measure(session, sshd, payload, kSentinel + QByteArray::number(index++) + '-', name, options))
            return false;
    }
    session.close();
    return true;
}

// Anything unknown, incomplete or out of range gives an empty result, and main answers that with
// the usage text.
std::optional<Options> parse(const QStringList &arguments)
{
    Options options;
    bool positional = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &argument = arguments[at];
        const bool valued = argument == QLatin1String("--runs") || argument == QLatin1String("--xterm-runs")
                         || argument == QLatin1String("--alacritty-runs") || argument == QLatin1String("--payload");
        // An option with a value steps on to it here, while `argument` still names the option:
        // `--runs 3 50` sets 3 runs and 50 MiB. An option at the very end has no value and is
        // refused.
        if (valued && ++at == arguments.size())
            return std::nullopt;
        bool isNumber = true;
        if (argument == QLatin1String("--runs"))
            options.runs = arguments[at].toInt(&isNumber);
        else if (argument == QLatin1String("--xterm-runs"))
            options.xtermRuns = arguments[at].toInt(&isNumber);
        else if (argument == QLatin1String("--alacritty-runs"))
            options.alacrittyRuns = arguments[at].toInt(&isNumber);
        else if (argument == QLatin1String("--payload"))
            options.payloads << arguments[at];
        else if (!positional && !argument.startsWith(QLatin1Char('-'))) {
            // Only one bare number is accepted; a second one falls through to the refusal below.
            options.mebibytes = argument.toInt(&isNumber);
            positional = true;
        } else
            return std::nullopt;
        if (!isNumber)
            return std::nullopt;
    }
    // Names are checked here because the measuring loop would skip an unknown one without a word.
    for (const QString &payload : options.payloads)
        if (std::none_of(std::begin(VtPayloads::kNames), std::end(VtPayloads::kNames),
                         [&](const char *name) { return payload == QLatin1String(name); }))
            return std::nullopt;
    // Our own runs need at least 1, as every ratio divides by their median, while a peer may have
    // 0. An unset alacritty count passes as 0.
    if (options.mebibytes < 1 || options.runs < 1 || options.xtermRuns < 0 || options.alacrittyRuns.value_or(0) < 0)
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::optional<Options> options = parse(app.arguments().mid(1));
    // The platform name is known only once the application exists. Anything but xcb is refused,
    // since the peers need an X server and our frames should go through the same one.
    if (!options || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // ssh is required in any case, since its own contender has at least one run. A terminal set to
    // 0 runs need not be installed.
    QStringList peers{QStringLiteral("ssh")};
    if (options->alacrittyRuns.value_or(options->runs) > 0)
        peers << QStringLiteral("alacritty");
    if (options->xtermRuns > 0)
        peers << QStringLiteral("xterm");
    if (!BenchPeers::present("e2e_bench", peers))
        return 1;
    // Exit code 1 stands for a missing peer or a failed run, 2 for wrong usage.
    return run(*options) ? 0 : 1;
}
