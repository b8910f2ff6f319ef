/*
 * Routes errors to one process-wide handler, or to a warning while none is installed.
 */
#include "core/common/error_hook.h"

#include <QDebug>

namespace {

ErrorHook::Handler &handler()
{
    static ErrorHook::Handler installed;
    return installed;
}

} // namespace

void ErrorHook::setHandler(Handler handler_)
{
    handler() = std::move(handler_);
}

void ErrorHook::report(const QString &error)
{
    if (handler())
        return handler()(error);
    qWarning().noquote() << error;
}

void ErrorHook::deliver(const std::function<void(Status)> &done, const Status &status)
{
    // A waiting caller receives failures itself, so they are not reported a second time.
    if (done)
        return done(status);
    if (!status)
        report(status.error());
}
