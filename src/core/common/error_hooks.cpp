/*
 * Sends reported errors and fatal terminations to both the debug output and the error log. install
 * sets up the two entrances: ErrorHook reports go through reportZoneError and the process
 * continues, while std::terminate leads to onTerminate, which logs and aborts.
 */
#include "core/common/error_hooks.h"

#include "core/common/error_hook.h"
#include "core/common/error_log.h"
#include "platform/stack_trace.h"

#include <QDebug>

#include <cstdlib>
#include <exception>

namespace {

constexpr QLatin1StringView kStackTracePrefix{"StackTrace: "};
constexpr QLatin1StringView kNoStackTrace{"null"};
constexpr QLatin1StringView kNoActiveException{"terminate called without an active exception"};
constexpr QLatin1StringView kUnknownException{"unknown exception"};

} // namespace

QString ErrorHooks::currentExceptionText()
{
    const std::exception_ptr current = std::current_exception();
    // terminate can run with no exception in flight, for example when a joinable std::thread is
    // destroyed.
    if (!current)
        return kNoActiveException;
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers recover
        // the text.
        std::rethrow_exception(current);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return kUnknownException;
    }
}

void ErrorHooks::install()
{
    std::set_terminate(&ErrorHooks::onTerminate);
    // The trace is taken where the error is reported, which may be far from where it arose.
    ErrorHook::setHandler([](const QString &error) { reportZoneError(error, StackTrace::capture()); });
}

void ErrorHooks::reportZoneError(const QString &error, const QString &stackTrace)
{
    qCritical().noquote() << kZoneLabel + QStringLiteral(": ") + error;
    qCritical().noquote() << kStackTracePrefix + stackTrace;
    ErrorLog::logErrorToFile(logText(kZoneLabel, error, stackTrace));
}

void ErrorHooks::reportToolkitError(const QString &error, const QString &stackTrace)
{
    qCritical().noquote() << kToolkitLabel + QStringLiteral(": ") + error + u'\n' + stackTrace;
    // An empty trace is logged as "null", while the output above shows it as it is.
    ErrorLog::logErrorToFile(logText(kToolkitLabel, error, stackTrace.isEmpty() ? QString(kNoStackTrace) : stackTrace));
}

QString ErrorHooks::logText(QLatin1StringView label, const QString &error, const QString &stackTrace)
{
    return label + QStringLiteral(":\n") + error + u'\n' + stackTrace;
}

void ErrorHooks::onTerminate()
{
    // The process ends right after this, so the record is written here and now, not queued.
    const QString error = currentExceptionText();
    const QString stackTrace = StackTrace::capture();
    qCritical().noquote() << kZoneLabel + QStringLiteral(": ") + error;
    ErrorLog::logErrorNow(logText(kZoneLabel, error, stackTrace));
    // A terminate handler must not return.
    std::abort();
}
