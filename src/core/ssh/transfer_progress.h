#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

// What a transfer reports while it runs: the bytes copied so far, passed on at most ten times a second and
// once more at the end, and the token whose setting cancels it.
class TransferProgress
{
public:
    using Report = std::function<void(qint64 bytes)>;
    using Cancel = std::shared_ptr<std::atomic_bool>;

    static constexpr int kIntervalMs = 100;

    TransferProgress(Report report, Cancel cancel) : m_report(std::move(report)), m_cancel(std::move(cancel)) {}

    bool cancelled() const { return m_cancel && *m_cancel; }
    static QString cancelledText() { return QStringLiteral("the transfer was cancelled"); }

    void add(qint64 bytes)
    {
        m_bytes += bytes;
        if (m_sinceReport.isValid() && m_sinceReport.elapsed() < kIntervalMs)
            return;
        m_sinceReport.start();
        m_reported = m_bytes;
        if (m_report)
            m_report(m_bytes);
    }

    void finish()
    {
        if (m_report && m_reported != m_bytes)
            m_report(m_bytes);
        m_reported = m_bytes;
    }

private:
    Report m_report;
    Cancel m_cancel;
    QElapsedTimer m_sinceReport;
    qint64 m_bytes = 0;
    qint64 m_reported = -1;
};
