/*
 * Makes the payload files by running a Python script with the folder and the size in MiB, and
 * succeeds when it exits with 0.
 */
#include "payload_generator.h"

#include "bench_session_world.h"

#include <QProcess>

QString PayloadGenerator::script()
{
    return QStringLiteral(OVRANT_SHARED_DIR "/bench/vt_gen.py");
}

bool PayloadGenerator::make(const QString &folder, int mebibytes)
{
    QProcess generator;
    generator.start(QStringLiteral("python3"), {script(), folder, QString::number(mebibytes)});
    return generator.waitForFinished(BenchSessionWorld::kTimeoutMs) && generator.exitCode() == 0;
}
