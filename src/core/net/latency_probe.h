#pragma once

#include "platform/ping_command.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QProcess;

// Measures the latency of host addresses with the system ping tool, one child process per
// measurement and at most kMaxRunning at once; the rest wait in order. Whoever asks for an
// address that is already queued or running joins that measurement, and every caller still
// gets its own completion, so each can keep the result where it belongs.
class LatencyProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxRunning = 16;
    // The tool ends on its own after its time-out; past this margin it is stopped.
    static constexpr int kWatchdogMs = PingCommand::kTimeoutMs + 1000;
    static constexpr QLatin1StringView kPingErrorText{"Ping error: "};

    struct Outcome
    {
        // Whole milliseconds, or -1 for no reply.
        int milliseconds = -1;
        // The probe itself failed (the tool did not start, ended without a result, hung): the
        // -1 says nothing about the host, so callers do not keep it.
        bool failed = false;
    };
    using Done = std::function<void(Outcome)>;

    explicit LatencyProbe(QObject *parent = nullptr);
    // For tests: runs `program` in place of the system ping tool.
    LatencyProbe(const QString &program, QObject *parent);

    // `done` runs once, later, from the event loop.
    void measure(const QString &address, Done done);
    // As above, but `done` is dropped when `context` is destroyed first.
    void measure(const QString &address, QObject *context, Done done);

private:
    struct Waiter
    {
        bool guarded = false;
        QPointer<QObject> context;
        Done done;
    };
    struct Measurement
    {
        // 0 while queued; identifies the child's run so late signals of an earlier run are ignored.
        quint64 run = 0;
        QProcess *process = nullptr;
        QList<Waiter> waiters;
    };

    void enqueue(const QString &address, Waiter waiter);
    void startQueued();
    void start(const QString &address);
    Measurement *running(const QString &address, quint64 run);
    void readResult(const QString &address, quint64 run);
    void fail(const QString &address, quint64 run, const QString &error);
    void conclude(const QString &address, quint64 run, Outcome outcome);
    static void retire(QProcess *process);

    QString m_program;
    QHash<QString, Measurement> m_measurements;
    QStringList m_queue;
    int m_running = 0;
    quint64 m_lastRun = 0;
};
