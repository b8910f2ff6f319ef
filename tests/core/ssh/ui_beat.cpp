#include "ui_beat.h"

#include <QFile>

namespace {

// How long the calling thread has waited on a run queue so far, in ns; 0 where the kernel does not say.
qint64 waitedForCpuNs()
{
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

} // namespace

UiBeat::UiBeat() : m_waitedForCpuNs(waitedForCpuNs())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    m_sinceLast.start();
    m_timer.start(kBeatMs);
}

void UiBeat::beat()
{
    const qint64 waited = waitedForCpuNs();
    const qint64 gapMs = m_sinceLast.restart() - (waited - m_waitedForCpuNs) / 1000000;
    m_waitedForCpuNs = waited;
    m_longestGapMs = std::max(m_longestGapMs, gapMs);
}
