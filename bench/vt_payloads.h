#pragma once

// The terminal payloads of shared/bench/vt_gen.py, as every terminal benchmark reads and feeds them.
#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace VtPayloads {

constexpr const char *kNames[] = {"scrolling", "alt-random", "unicode"};
constexpr int kCols = 120;
constexpr int kRows = 40;
constexpr int kScrollback = 1000;
constexpr qsizetype kChunkSize = 4096;
constexpr double kBytesPerMegabyte = 1e6;

using Sink = std::function<void(QByteArrayView)>;

// FOLDER/NAME.vte; a file that cannot be read is reported with the usage text.
inline std::optional<QByteArray> read(const QDir &folder, const char *name, const char *usage)
{
    QFile file(folder.filePath(QStringLiteral("%1.vte").arg(QLatin1String(name))));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n%s", qPrintable(file.fileName()), qPrintable(file.errorString()),
                     usage);
        return std::nullopt;
    }
    return file.readAll();
}

// Seconds the sink takes for the payload, fed in the chunks a connection delivers.
inline double secondsToFeed(const QByteArray &payload, const Sink &sink)
{
    QElapsedTimer timer;
    timer.start();
    for (qsizetype at = 0; at < payload.size(); at += kChunkSize)
        sink(QByteArrayView(payload).sliced(at, std::min(kChunkSize, payload.size() - at)));
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Runs `measure` on each payload of the folder named by the one argument, printing after each; the exit code
// of main: 2 for a wrong call, 1 for a payload that cannot be read.
inline int forEach(int argc, char **argv, const char *usage,
                   const std::function<void(const char *name, const QByteArray &payload)> &measure)
{
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const char *name : kNames) {
        const std::optional<QByteArray> payload = read(folder, name, usage);
        if (!payload)
            return 1;
        measure(name, *payload);
        std::fflush(stdout);
    }
    return 0;
}

inline double megabytesPerSecond(qsizetype bytes, double seconds)
{
    return static_cast<double>(bytes) / kBytesPerMegabyte / seconds;
}

} // namespace VtPayloads
