// The whole road under an X server: sshd -> SSH -> decoder -> emulator -> painted frames of a real TerminalView,
// beside alacritty and xterm running OpenSSH's client on the same payloads, and the transport's own ceiling.
#include "bench_session_world.h"
#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"
#include "openssh_client.h"
#include "paint_counter.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdio>
#include <optional>

namespace {

constexpr char kUsage[] =
    "usage: e2e_bench [MiB]   (under an X server: xvfb-run -s '-screen 0 1920x1080x24' build/bench/e2e_bench)\n"
    "  Makes the payloads of shared/bench/vt_gen.py (100 MiB each by default), starts an sshd on 127.0.0.1 (run\n"
    "  as root: key login as root) and, for each payload, times `cat PAYLOAD; echo SENTINEL` typed into a session\n"
    "  shown in a 1300x800 window until the sentinel is painted (e2e_<payload>, frames_<payload>), then alacritty\n"
    "  and xterm running `ssh -tt ... cat PAYLOAD` at the same columns and rows, and `ssh -tt cat > /dev/null`\n"
    "  (ssh_tt_<payload>). Each peer's figure leaves its start and login out (a run of `true` is taken off).\n"
    "  Rates in MB/s (10^6 bytes); ratios are the peer's time over ours; CPU in ms per MB, the peers' with ssh.\n";
constexpr int kWindowWidth = 1300;
constexpr int kWindowHeight = 800;
constexpr int kScrollback = 1000;
const QByteArray kSentinel = "e2e-sentinel-";

bool fail(const QString &why)
{
    std::fprintf(stderr, "e2e_bench: %s\n", qPrintable(why));
    return false;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Time and CPU of one run, the CPU of the process or of the children it waited for.
struct Run
{
    double seconds = 0;
    double cpu = 0;
};

// One session shown as the terminal page shows it: default theme and font, in a window of the given size.
class ShownSession
{
public:
    ShownSession(std::shared_ptr<HostModel> host)
        : m_model(std::make_unique<TerminalEmulator>(VtPayloads::kCols, VtPayloads::kRows, kScrollback), host,
                  host->id, nullptr),
          m_view(new TerminalView(m_model.terminal, &m_window))
    {
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        m_view->setTextStyle(TermFont::style(TermState::kFontSize, QString()));
        m_view->setTheme(Locator::getOrPut<CurrentTermTheme>().currentTheme());
        m_view->installEventFilter(&m_frames);
        m_window.resize(kWindowWidth, kWindowHeight);
    }

    Status connect()
    {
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
    std::optional<Run> show(const QString &payload, const QByteArray &sentinel, int &frames)
    {
        MarkerWatch watch(sentinel);
        const QMetaObject::Connection tap =
            QObject::connect(m_model.sshClient, &SshConnection::shellOutput, m_model.sshClient,
                             [&watch](const QByteArray &chunk) { watch.onChunk(chunk); });
        const int framesBefore = m_frames.frames;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer timer;
        timer.start();
        m_model.terminal.textInput(ShellMarker::typedLine(QStringLiteral("cat ") + payload, sentinel));
        const bool arrived = BenchSessionWorld::waitFor([&] { return watch.seen && onScreen(sentinel); });
        QObject::disconnect(tap);
        if (!arrived)
            return std::nullopt;
        // The frame that shows the sentinel may already be painted; one more is certainly after it.
        const int framesAtArrival = m_frames.frames;
        m_view->update();
        if (!BenchSessionWorld::waitFor([&] { return m_frames.frames > framesAtArrival; }))
            return std::nullopt;
        frames = m_frames.frames - framesBefore;
        return Run{timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_SELF) - cpuBefore};
    }

    void close() { m_model.close(); }

private:
    bool onScreen(const QByteArray &sentinel) const
    {
        const TerminalEmulator &terminal = m_model.terminal;
        for (int row = terminal.screenTop(); row < terminal.totalRows(); ++row)
            if (terminal.rowText(row).contains(QString::fromLatin1(sentinel)))
                return true;
        return false;
    }

    TermModel m_model;
    QWidget m_window;
    TerminalView *m_view;
    PaintCounter m_frames;
};

// One run of a program to its end, with the CPU of it and its children.
Run runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(BenchSessionWorld::kTimeoutMs);
    return {timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

// A terminal emulator peer running OpenSSH's client at the session's size.
struct Peer
{
    const char *name;
    QString program;
    std::function<QStringList(int cols, int rows)> sizeArguments;
};

const Peer kPeers[] = {
    {"alacritty", QStringLiteral("alacritty"),
     [](int cols, int rows) {
         return QStringList{QStringLiteral("-o"), QStringLiteral("window.dimensions.columns=%1").arg(cols),
                            QStringLiteral("-o"), QStringLiteral("window.dimensions.lines=%1").arg(rows),
                            QStringLiteral("-e")};
     }},
    {"xterm", QStringLiteral("xterm"),
     [](int cols, int rows) {
         return QStringList{QStringLiteral("-geometry"), QStringLiteral("%1x%2").arg(cols).arg(rows),
                            QStringLiteral("-e")};
     }},
};

// The peer's run of `ssh -tt ... COMMAND` less its run of `ssh -tt ... true`.
Run peerRun(const Peer &peer, const SshdFixture &sshd, const QString &command, int cols, int rows)
{
    const auto once = [&](const QString &remote) {
        return runProgram(peer.program, peer.sizeArguments(cols, rows) << OpensshClient::program()
                                                                        << OpensshClient::arguments(sshd, remote, true));
    };
    const Run start = once(QStringLiteral("true"));
    const Run whole = once(command);
    return {whole.seconds - start.seconds, whole.cpu - start.cpu};
}

Run sshTtRun(const SshdFixture &sshd, const QString &command)
{
    const auto once = [&](const QString &remote) {
        return runProgram(OpensshClient::program(), OpensshClient::arguments(sshd, remote, true));
    };
    const Run start = once(QStringLiteral("true"));
    const Run whole = once(command);
    return {whole.seconds - start.seconds, whole.cpu - start.cpu};
}

QString figureName(const char *payload)
{
    return QString::fromLatin1(payload).replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool run(int mebibytes)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !PayloadGenerator::make(folder.path(), mebibytes))
        return fail(QStringLiteral("could not make the payloads with ") + PayloadGenerator::script());
    SshdFixture sshd;
    if (Status started = sshd.start(); !started)
        return fail(started.error());
    BenchSessionWorld world(folder.filePath(QStringLiteral("data")));
    const Result<std::shared_ptr<HostModel>> host = world.hostOf(sshd, QStringLiteral("e2e"));
    if (!host)
        return fail(host.error());
    ShownSession session(host.value());
    if (Status connected = session.connect(); !connected)
        return fail(connected.error());
    std::printf("size: %d x %d cells\n", session.cols(), session.rows());

    int index = 0;
    for (const char *name : VtPayloads::kNames) {
        const QString payload = folder.filePath(QStringLiteral("%1.vte").arg(QLatin1String(name)));
        const double megabytes = QFileInfo(payload).size() / VtPayloads::kBytesPerMegabyte;
        const QString figure = figureName(name);
        int frames = 0;
        const std::optional<Run> ours = session.show(payload, kSentinel + QByteArray::number(index++), frames);
        if (!ours)
            return fail(QStringLiteral("the sentinel after %1 was never painted").arg(QLatin1String(name)));
        std::printf("e2e_%s: %.1f MB/s\nframes_%s: %d frames\ne2e_cpu_per_mb_%s: %.2f ms\n", qPrintable(figure),
                    megabytes / ours->seconds, qPrintable(figure), frames, qPrintable(figure),
                    ours->cpu * 1000 / megabytes);
        const QString command = QStringLiteral("cat ") + payload;
        for (const Peer &peer : kPeers) {
            const Run theirs = peerRun(peer, sshd, command, session.cols(), session.rows());
            std::printf("%s_%s: %.1f MB/s\n", peer.name, qPrintable(figure), megabytes / theirs.seconds);
            std::printf("%s_cpu_per_mb_%s: %.2f ms\n", peer.name, qPrintable(figure), theirs.cpu * 1000 / megabytes);
            std::printf("e2e_ratio_%s_%s: %.2f x\n", peer.name, qPrintable(figure), theirs.seconds / ours->seconds);
        }
        const Run ceiling = sshTtRun(sshd, command);
        std::printf("ssh_tt_%s: %.1f MB/s\ne2e_ratio_ssh_tt_%s: %.2f x\n", qPrintable(figure),
                    megabytes / ceiling.seconds, qPrintable(figure), ceiling.seconds / ours->seconds);
        std::fflush(stdout);
    }
    session.close();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    bool isNumber = true;
    const int mebibytes = arguments.value(0, QStringLiteral("100")).toInt(&isNumber);
    if (arguments.size() > 1 || !isNumber || mebibytes < 1 || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return run(mebibytes) ? 0 : 1;
}
