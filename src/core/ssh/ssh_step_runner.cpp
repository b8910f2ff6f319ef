/*
 * Repeats a non-blocking step, pausing 1 ms between tries, until it returns something other than
 * the again code, the attempt is abandoned or the deadline passes.
 */
#include "core/ssh/ssh_step_runner.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString kTimedOut = QStringLiteral("the server did not answer in time");
const QString kAbandoned = QStringLiteral("the attempt was abandoned");
constexpr int kRetryPauseMs = 1;

} // namespace

std::variant<int, SshFailure> SshStepRunner::run(const std::function<int()> &step, int againCode) const
{
    const QDeadlineTimer deadline(m_timeoutMs);
    for (;;) {
        if (m_abandoned)
            return abandonedFailure();
        const int code = step();
        if (code != againCode)
            return code;
        // Looked at after the step, so even a time-out of 0 gives one try, and a late answer still
        // counts.
        if (deadline.hasExpired())
            return SshFailure(SshFailure::Kind::Network, kTimedOut);
        QThread::msleep(kRetryPauseMs);
    }
}

SshFailure SshStepRunner::abandonedFailure()
{
    return SshFailure(SshFailure::Kind::Abandoned, kAbandoned);
}
