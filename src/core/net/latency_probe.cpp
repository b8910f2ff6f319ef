/*
 * Runs a ping program per address and hands the outcome to everyone waiting for it. A request
 * either joins the address's existing measurement or enters a queue, from which children start
 * while slots are free. Finish, start failure and watchdog all end in conclude(), which frees the
 * slot, starts the next address and then calls the waiters. Each child carries a run number, and a
 * signal whose number no longer matches the table is ignored, so a measurement concludes once
 * whichever event comes first.
 */
#include "core/net/latency_probe.h"

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

namespace {

constexpr QLatin1StringView kNoResultText{"no result from "};
constexpr QLatin1StringView kHungText{"no result within %1 ms from "};

// The tool's wording follows the locale; the parser reads the C locale's.
// Built once: every measurement starts a child with it.
const QProcessEnvironment &childEnvironment()
{
    static const QProcessEnvironment environment = [] {
        QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        system.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return system;
    }();
    return environment;
}

QString firstLine(const QByteArray &output)
{
    // Trimming first keeps a leading blank line from being returned as the first line.
    return QString::fromLocal8Bit(output).trimmed().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

LatencyProbe::LatencyProbe(QObject *parent) : LatencyProbe(PingCommand::kProgram.toString(), parent) {}

LatencyProbe::LatencyProbe(const QString &program, QObject *parent) : QObject(parent), m_program(program) {}

void LatencyProbe::measure(const QString &address, Done done)
{
    // Marked unguarded, so the null context is not mistaken for a destroyed one.
    enqueue(address, Waiter{false, nullptr, std::move(done)});
}

void LatencyProbe::measure(const QString &address, QObject *context, Done done)
{
    // The guarded mark gives a null QPointer its meaning: the context is gone and the completion
    // must be dropped.
    enqueue(address, Waiter{true, context, std::move(done)});
}

void LatencyProbe::enqueue(const QString &address, Waiter waiter)
{
    const auto joined = m_measurements.find(address);
    if (joined != m_measurements.end()) {
        joined->waiters.append(std::move(waiter));
        return;
    }
    // The entry must exist before the queue is served, because start() fills it in and later
    // callers look for it to join.
    m_measurements[address].waiters.append(std::move(waiter));
    m_queue.append(address);
    startQueued();
}

void LatencyProbe::startQueued()
{
    while (m_running < kMaxRunning && !m_queue.isEmpty())
        start(m_queue.takeFirst());
}

void LatencyProbe::start(const QString &address)
{
    // Incremented before use, so runs start at 1 and cannot match the 0 of a queued entry.
    const quint64 run = ++m_lastRun;
    auto *process = new QProcess(this);
    Measurement &measurement = m_measurements[address];
    measurement.run = run;
    measurement.process = process;
    ++m_running;

    process->setProgram(m_program);
    process->setArguments(PingCommand::arguments(address));
    process->setProcessEnvironment(childEnvironment());
    // Error output is merged in, so that firstLine() can also quote what the tool wrote there.
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::finished, this, [this, address, run] { readResult(address, run); });
    // Queued, because a program that cannot start may be reported inside start() itself, and
    // completions never run inside measure().
    connect(
        process, &QProcess::errorOccurred, this,
        [this, address, run](QProcess::ProcessError error) {
            // Only a failed start is handled here, since QProcess emits no finished() for it; a
            // crash emits finished() as well and goes through readResult().
            Measurement *current = running(address, run);
            if (current && error == QProcess::FailedToStart)
                fail(address, run, current->process->errorString());
        },
        Qt::QueuedConnection);
    // The process is the timer's context, so the watchdog disappears with it. If it fires between
    // retirement and deletion, the run check in fail() ignores it.
    QTimer::singleShot(kWatchdogMs, process, [this, address, run] {
        fail(address, run, QString(kHungText).arg(kWatchdogMs) + m_program);
    });
    process->start(QIODevice::ReadOnly);
}

LatencyProbe::Measurement *LatencyProbe::running(const QString &address, quint64 run)
{
    const auto found = m_measurements.find(address);
    if (found == m_measurements.end() || found->run != run)
        return nullptr;
    return &*found;
}

void LatencyProbe::readResult(const QString &address, quint64 run)
{
    Measurement *current = running(address, run);
    if (!current)
        return;
    const QByteArray output = current->process->readAll();
    const std::optional<int> latency = PingCommand::latency(output);
    if (!latency) {
        fail(address, run, kNoResultText + m_program + QStringLiteral(": ") + firstLine(output));
        return;
    }
    conclude(address, run, Outcome{*latency, false});
}

void LatencyProbe::fail(const QString &address, quint64 run, const QString &error)
{
    // Checked before logging, so a late event leaves no warning about a measurement that already
    // concluded.
    if (!running(address, run))
        return;
    qWarning().noquote() << kPingErrorText + error;
    conclude(address, run, Outcome{-1, true});
}

void LatencyProbe::conclude(const QString &address, quint64 run, Outcome outcome)
{
    Measurement *current = running(address, run);
    if (!current)
        return;
    // The entry leaves the table and the slot is released before any completion runs. A completion
    // may therefore call measure() for the same address and get a fresh measurement, and the loop
    // below works on a local list that such a call cannot change.
    Measurement done = std::move(*current);
    m_measurements.remove(address);
    --m_running;
    retire(done.process);
    startQueued();
    for (const Waiter &waiter : done.waiters) {
        if (!waiter.guarded || waiter.context)
            waiter.done(outcome);
    }
}

void LatencyProbe::retire(QProcess *process)
{
    // Drops the handlers set in start(), so killing the child does not report back to the probe.
    process->disconnect();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // A running child is deleted only once it has ended, because destroying a running QProcess
    // blocks until the child is gone.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}
