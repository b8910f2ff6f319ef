/*
 * Logs a failed write and shows it in a toast, either directly or through a callback that does so
 * first and then passes the outcome to the caller's own.
 */
#include "core/logic/repository/save_failure.h"

#include "core/common/toast.h"

#include <QDebug>

namespace {

constexpr int kShownMs = 5000;

} // namespace

void SaveFailure::show(const Status &status)
{
    if (status)
        return;
    qWarning().noquote() << status.error();
    Toast::show(QString::fromUtf8(kTitle), status.error(), Toast::Kind::Error, kShownMs);
}

std::function<void(Status)> SaveFailure::toldThen(std::function<void(bool stored)> stored)
{
    return [stored = std::move(stored)](Status status) {
        show(status);
        // Calling an empty std::function would throw, so a caller may leave the callback out.
        if (stored)
            stored(status.ok());
    };
}

std::function<void(Status)> SaveFailure::told(std::function<void(Status)> done)
{
    return [done = std::move(done)](Status status) {
        show(status);
        if (done)
            done(status);
    };
}
