/*
 * Lets straight-line code wait for asynchronous results by running the event loop until a
 * condition holds or time runs out.
 */
#include "event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>
#include <optional>

namespace EventWait {

bool until(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // zero timeout.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

Status forStatus(const std::function<void(std::function<void(Status)>)> &call)
{
    // Shared with the callback, so an answer arriving after the timeout still has somewhere to go.
    auto outcome = std::make_shared<std::optional<Status>>();
    call([outcome](Status status) { *outcome = std::move(status); });
    if (!until([&outcome] { return outcome->has_value(); }))
        return Status::failure(QStringLiteral("the store did not answer"));
    return **outcome;
}

} // namespace EventWait
