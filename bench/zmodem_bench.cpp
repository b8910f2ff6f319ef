// A ZMODEM receive through our engine beside lrzsz's own, in one run on one file: `sz` on pipes into the
// engine and the receiving handlers (temporary file, rename), and `sz | rz` between two local processes over
// two FIFOs. No network on either side.
#include "../tests/core/zmodem/lrzsz_pipe.h"
#include "../tests/core/zmodem/test_pickers.h"
#include "bench_peers.h"
#include "core/zmodem/zmodem_file_handlers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

constexpr char kUsage[] = "usage: zmodem_bench [MiB]\n"
                          "  Receives a file of random bytes (200 MiB by default) with sz into the engine and with\n"
                          "  sz | rz, and prints zmodem and lrzsz in MB/s (10^6 bytes) and zmodem_ratio.\n";
constexpr qint64 kDefaultMiB = 200;
// The payload size is a whole number of MiB, so full blocks of this size add up to it exactly.
constexpr qint64 kWriteBlock = 1 << 20;
constexpr int kTimeoutMs = 600000;

// Writes whole blocks, so `size` must be a multiple of kWriteBlock: 200 MiB takes 200 rounds,
// while a remainder would be rounded up to a full block and fail the size checks of both receives.
bool writeRandomFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The fixed seed yields the same bytes on every run, so figures from different runs describe
    // the same payload.
    QRandomGenerator generator(200);
    QByteArray block(kWriteBlock, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Decimal megabytes over seconds: 200 MiB is 209,715,200 bytes, so a transfer of 2,000,000,000 ns
// gives about 104.9 MB/s.
double megabytesPerSecond(qint64 bytes, qint64 elapsedNs)
{
    return double(bytes) / 1e6 / (double(elapsedNs) / 1e9);
}

// Success means that the exchange finished in time and a file of the expected size stands in
// `folder` under the source's base name; the contents are not compared. The clock starts before sz
// does, so its start-up counts, as the shell's does in lrzszRate.
std::optional<double> engineRate(const QString &source, const QString &folder, qint64 size)
{
    auto pickers = std::make_shared<TestPickers>();
    pickers->folder = folder;
    ZmodemFileHandlers handlers([](const QString &) {}, pickers, pickers);
    LrzszPipe pipe([&](std::shared_ptr<ZmodemIncomingOffer> offer) { handlers.handleFileOffer(offer); },
                   [&](std::shared_ptr<ZmodemFileRequest> request) { handlers.handleFileRequest(request); });
    QElapsedTimer clock;
    clock.start();
    // sz runs in the source's own folder and gets the bare file name.
    pipe.start(QStringLiteral("sz"), {QStringLiteral("-q"), QFileInfo(source).fileName()}, QFileInfo(source).path());
    if (!pipe.finishes(kTimeoutMs) || QFileInfo(QDir(folder).filePath(QFileInfo(source).fileName())).size() != size)
        return std::nullopt;
    return megabytesPerSecond(size, clock.nsecsElapsed());
}

// The FIFOs are created inside `folder`, and mkfifo fails on an existing path, so a folder serves
// for one call only.
std::optional<double> lrzszRate(const QString &source, const QString &folder, qint64 size)
{
    const QString toRz = QDir(folder).filePath(QStringLiteral("to-rz"));
    const QString toSz = QDir(folder).filePath(QStringLiteral("to-sz"));
    // Each side opens its FIFOs in the order the other one does, so neither waits for the other forever.
    const QString script = QStringLiteral("mkfifo \"$1\" \"$2\" && cd \"$3\" && { rz -q -y > \"$2\" < \"$1\" & "
                                          "sz -q \"$4\" < \"$2\" > \"$1\"; wait; }");
    QElapsedTimer clock;
    clock.start();
    QProcess shell;
    // The second "sh" fills $0, which makes toRz $1, toSz $2, folder $3 and source $4. Passing
    // paths as arguments keeps spaces and quotes in them out of the script's syntax.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), toRz, toSz, folder, source});
    // A plain `wait` returns 0 whatever became of rz, so the exit code covers only mkfifo and cd;
    // a failed transfer shows in the size check.
    if (!shell.waitForFinished(kTimeoutMs) || shell.exitCode() != 0 ||
        QFileInfo(QDir(folder).filePath(QFileInfo(source).fileName())).size() != size)
        return std::nullopt;
    return megabytesPerSecond(size, clock.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = true;
    // toLongLong clears `ok` on text that is not a number; without an argument `ok` stays true and
    // the default applies.
    const qint64 mebibytes = arguments.size() > 1 ? arguments.at(1).toLongLong(&ok) : kDefaultMiB;
    if (!ok || mebibytes <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!BenchPeers::present("zmodem_bench", {"sz", "rz"}))
        return 1;
    const qint64 size = mebibytes << 20;
    // Deletes the payload, both received copies and the FIFOs when main returns, on the failure
    // paths too.
    QTemporaryDir work;
    const QDir folder(work.path());
    const QString source = folder.filePath(QStringLiteral("payload.bin"));
    // Each receiver gets a subfolder of its own, because both write a file named payload.bin and
    // neither may touch the source or the other's copy.
    if (!folder.mkpath(QStringLiteral("engine")) || !folder.mkpath(QStringLiteral("lrzsz")) ||
        !writeRandomFile(source, size)) {
        std::fputs("zmodem_bench: cannot write the payload\n", stderr);
        return 1;
    }
    const std::optional<double> engine = engineRate(source, folder.filePath(QStringLiteral("engine")), size);
    const std::optional<double> lrzsz = lrzszRate(source, folder.filePath(QStringLiteral("lrzsz")), size);
    // Both receives have run by now; if both failed, the message names the engine's.
    if (!engine || !lrzsz) {
        std::fputs(engine ? "zmodem_bench: sz | rz failed\n" : "zmodem_bench: the engine's receive failed\n", stderr);
        return 1;
    }
    // A ratio above 1 means that the engine was faster: 150 MB/s against 100 MB/s prints 1.50.
    std::printf("zmodem: %.1f MB/s\nlrzsz: %.1f MB/s\nzmodem_ratio: %.2f\n", *engine, *lrzsz, *engine / *lrzsz);
    return 0;
}
