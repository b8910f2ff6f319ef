#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// Bytes per second over the progress reports of one run, smoothed so that a row's figure does not jump.
class TransferSpeed
{
public:
    // The speed after the transfer has reached bytes in all.
    qint64 at(qint64 bytes)
    {
        if (!m_clock.isValid()) {
            m_clock.start();
            m_bytes = bytes;
            return 0;
        }
        const qint64 elapsedMs = m_clock.restart();
        const qint64 moved = bytes - m_bytes;
        m_bytes = bytes;
        if (elapsedMs <= 0)
            return m_speed;
        const qint64 now = moved * 1000 / elapsedMs;
        m_speed = m_speed == 0 ? now : (m_speed * 3 + now) / 4;
        return m_speed;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_bytes = 0;
    qint64 m_speed = 0;
};
