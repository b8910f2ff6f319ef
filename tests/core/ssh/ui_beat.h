#pragma once

#include <QElapsedTimer>
#include <QTimer>

// A timer beating every 50 ms on the UI thread that remembers the longest gap between two beats: how long
// the event loop stood still at worst. The time the thread only waited for a CPU, on a loaded machine, is
// left out where the kernel counts it, so a gap tells what the thread itself did or waited for.
class UiBeat
{
public:
    static constexpr int kBeatMs = 50;

    UiBeat();

    qint64 longestGapMs() const { return m_longestGapMs; }

private:
    void beat();

    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_waitedForCpuNs = 0;
    qint64 m_longestGapMs = 0;
};
