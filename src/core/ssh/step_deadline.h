#pragma once

#include <QDeadlineTimer>
#include <QString>

// How long one exchange with the server (a channel request, an SFTP reply) may take before it is given up.
class StepDeadline
{
public:
    static constexpr int kMs = 15000;

    StepDeadline() : m_timer(kMs) {}

    bool expired() const { return m_timer.hasExpired(); }
    void restart() { m_timer.setRemainingTime(kMs); }
    static QString timedOutText() { return QStringLiteral("the server did not answer within %1 s").arg(kMs / 1000); }

private:
    QDeadlineTimer m_timer;
};
