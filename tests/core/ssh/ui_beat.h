#pragma once

#include <QElapsedTimer>
#include <QTimer>

// A timer beating every 50 ms on the UI thread that remembers the longest gap between two beats: how long
// the event loop stood still at worst.
class UiBeat
{
public:
    static constexpr int kBeatMs = 50;

    UiBeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestGapMs = std::max(m_longestGapMs, m_sinceLast.restart());
        });
        m_sinceLast.start();
        m_timer.start(kBeatMs);
    }

    qint64 longestGapMs() const { return m_longestGapMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longestGapMs = 0;
};
