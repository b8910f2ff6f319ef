// A folder upload of some gigabytes (packed here, sent over SFTP, unpacked by the host's tar) while a
// transfer panel is asked to repaint every 16 ms: the gaps between its frames say whether the window
// stood still. Then the same upload cancelled while packing and while sending.
#include "bench_session_world.h"
#include "core/logic/transfer/folder_transfers.h"
#include "core/logic/transfer/transfer_runs.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"
#include "support/sshd_fixture.h"
#include "view/desktop/term/sftp/sftp_transfer_panel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Builds a source folder, logs one session in to a local sshd and pushes the folder through
// FolderTransfers three times over that connection. FrameGaps filters the transfer panel's events
// and notes the time between paints while a timer keeps asking for repaints, so a blocked GUI
// thread shows up as one long gap. It is restarted before each upload, which keeps the three sets
// of figures apart. A step that fails prints its reason and ends the run: main returns 1 for that
// and 2 for a bad argument.
constexpr char kUsage[] =
    "usage: folder_upload_bench [GiB]\n"
    "  Makes a folder of GiB (2 by default) in files of 256 MiB, starts an sshd on 127.0.0.1 and uploads the\n"
    "  folder as the SFTP panel does, while a transfer panel repaints every 16 ms. Prints the upload's\n"
    "  seconds and the frame gaps during it (folder_upload_frame_max, _p99, in ms), then cancels one upload\n"
    "  while it packs and one while it sends, printing how long each took to stop and its longest frame gap.\n";
// Thirty minutes, for one wait and not for the whole run.
constexpr int kTimeoutMs = 1800000;
constexpr int kFrameMs = 16;
// Four of these make one GiB; makeFolder and the printed byte count both rely on that factor of 4.
constexpr qint64 kFileBytes = 256LL * 1024 * 1024;

bool fail(const QString &why)
{
    std::fprintf(stderr, "folder_upload_bench: %s\n", qPrintable(why));
    return false;
}

bool waitFor(const std::function<bool()> &condition)
{
    return BenchSessionWorld::waitFor(condition, kTimeoutMs);
}

// The times between the frames the watched widget paints.
class FrameGaps : public QObject
{
public:
    // Invalidating the clock makes the next paint open a new series, so the time since the
    // previous phase's last frame is not taken for a gap.
    void restart()
    {
        m_gaps.clear();
        m_clock.invalidate();
    }
    double maxMs() const { return m_gaps.empty() ? 0 : *std::max_element(m_gaps.begin(), m_gaps.end()); }
    // Sorts a copy, as m_gaps keeps its arrival order, and takes the element at share * count,
    // rounded down and held to the last index. With 150 gaps, 0.99 gives 148.5, so index 148: the
    // second longest.
    double percentileMs(double share) const
    {
        if (m_gaps.empty())
            return 0;
        std::vector<double> sorted = m_gaps;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(share * double(sorted.size())))];
    }
    // Counts gaps: the first paint after restart() only starts the clock, so n + 1 paints give n.
    size_t frames() const { return m_gaps.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (m_clock.isValid())
                m_gaps.push_back(double(m_clock.nsecsElapsed()) / 1e6);
            m_clock.start();
        }
        // The base class returns false, so the paint event still reaches the panel.
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_gaps;
};

// Sparse files but one: the folder's gigabytes cost the disk little, packing still reads every byte, and
// the one file of random bytes keeps the archive big enough to take a while to send.
bool makeFolder(const QString &folder, int gibibytes)
{
    if (!QDir().mkpath(folder))
        return false;
    // Starts at 1 because random.bin takes the remaining place: 2 GiB is seven sparse files and
    // the random one, eight of 256 MiB.
    for (int i = 1; i < gibibytes * 4; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("part%1.bin").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(kFileBytes))
            return false;
        // The digits overwrite the first bytes, so the length stays as resized; the rest reads
        // back as zeros.
        file.seek(0);
        file.write(QByteArray::number(i));
    }
    QFile random(QDir(folder).filePath(QStringLiteral("random.bin")));
    if (!random.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run, which keeps the archive comparable between
    // runs.
    QRandomGenerator generator(7);
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        // fillRange counts 32-bit words, so the 1 MiB block takes 262,144 of them. It fills the
        // whole block before it is written, which is why the block may start uninitialized.
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        if (random.write(block) != block.size())
            return false;
    }
    return true;
}

void printFrames(const char *name, const FrameGaps &gaps)
{
    std::printf("%s_frames: %zu frames\n", name, gaps.frames());
    std::printf("%s_frame_max: %.1f ms\n", name, gaps.maxMs());
    std::printf("%s_frame_p99: %.1f ms\n", name, gaps.percentileMs(0.99));
}

bool run(int gibibytes)
{
    SshdFixture sshd;
    if (Status started = BenchSessionWorld::startServer(sshd); !started)
        return fail(started.error());
    // The sshd runs on this machine, so the remote side is just a second temporary folder that can
    // be checked and emptied directly.
    QTemporaryDir folder;
    QTemporaryDir remote;
    const QString source = folder.filePath(QStringLiteral("site"));
    if (!makeFolder(source, gibibytes))
        return fail(QStringLiteral("cannot write ") + source);

    BenchSessionWorld world(folder.filePath(QStringLiteral("data")));
    const Result<std::shared_ptr<HostModel>> host = world.hostOf(sshd, QStringLiteral("folder-upload"));
    if (!host)
        return fail(host.error());
    TermModel session(std::make_unique<TerminalEmulator>(80, 24, 1000), host.value(), host.value()->id, nullptr);
    if (Status connected = BenchSessionWorld::connect(session); !connected)
        return fail(connected.error());
    SshConnection &client = *session.sshClient;

    TransferTasks tasks;
    QString downloadPath = folder.path();
    SftpTransferPanel panel(tasks, downloadPath);
    panel.resize(400, 600);
    panel.show();
    FrameGaps gaps;
    panel.installEventFilter(&gaps);
    QTimer frames;
    frames.setInterval(kFrameMs);
    // update() only queues a paint. The timer and the paint both need the event loop, so neither
    // happens while the GUI thread is busy.
    QObject::connect(&frames, &QTimer::timeout, &panel, [&panel] { panel.update(); });
    frames.start();

    std::printf("folder_upload_bytes: %lld B\n", (long long)(gibibytes * 4 * kFileBytes));
    gaps.restart();
    bool unpacked = false;
    QElapsedTimer took;
    took.start();
    FolderTransfers::upload(tasks, &client, source, remote.path(), [&] { unpacked = true; });
    // Relies on upload() having added its task to the list before it returns.
    const TransferTasks::Task task = tasks.tasks.value().last();
    // An error ends the wait early instead of using up the timeout; the second test then tells
    // that, or a timeout, from a finished unpack.
    if (!waitFor([&] { return unpacked || !task->error.value().isEmpty(); }) || !unpacked)
        return fail(QStringLiteral("the upload failed: ") + task->error.value());
    std::printf("folder_upload_seconds: %.1f s\n", double(took.elapsed()) / 1000.0);
    printFrames("folder_upload", gaps);
    // Clears the unpacked copy, so the cancelled uploads do not meet a folder of the same name.
    QDir(remote.filePath(QStringLiteral("site"))).removeRecursively();

    // Cancelled once while it packs, once while it sends.
    for (const int stage : {TransferStatus::kPacking, TransferStatus::kRunning}) {
        const char *name = stage == TransferStatus::kPacking ? "cancel_while_packing" : "cancel_while_sending";
        tasks.tasks.clear();
        gaps.restart();
        FolderTransfers::upload(tasks, &client, source, remote.path(), [] {});
        const TransferTasks::Task cancelled = tasks.tasks.value().last();
        // A count above zero, besides the stage, puts the cancel in the middle of the work and not
        // at its first moment.
        if (!waitFor([&] { return cancelled->status.value() == stage && cancelled->transferred.value() > 0; }))
            return fail(QStringLiteral("never reached the stage to cancel in"));
        // Read before the cancel, since the archive's disappearance from this path is what marks
        // the upload as stopped.
        const QString tarball = cancelled->localPath.value();
        QElapsedTimer stopping;
        stopping.start();
        TransferRuns::cancel(tasks, cancelled);
        if (!waitFor([&] { return !QFile::exists(tarball); }))
            return fail(QStringLiteral("the archive stayed after the cancel"));
        std::printf("%s_stopped_in: %lld ms\n", name, (long long)stopping.elapsed());
        printFrames(name, gaps);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool number = true;
    const int gibibytes = arguments.size() > 1 ? arguments.at(1).toInt(&number) : 2;
    if (!number || gibibytes < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return run(gibibytes) ? 0 : 1;
}
