#pragma once

#include <QString>

// Where errors that escaped every caller end up: printed, and appended to the error log. One
// hook for our own guarded code, one for what the application object catches itself, and a
// terminate handler that writes its record before the process ends.
class ErrorHooks
{
public:
    static constexpr QLatin1StringView kZoneLabel{"Uncaught error"};
    static constexpr QLatin1StringView kToolkitLabel{"UI toolkit error"};

    // Installs the terminate handler and routes the reports of unwatched work to the zone hook.
    static void install();

    static void reportZoneError(const QString &error, const QString &stackTrace);
    static void reportToolkitError(const QString &error, const QString &stackTrace);

    // What a hook hands to the log: the label line, the error, and the stack trace.
    static QString logText(QLatin1StringView label, const QString &error, const QString &stackTrace);
    // The text of the exception being handled, for catch (...) and the terminate handler.
    static QString currentExceptionText();

private:
    [[noreturn]] static void onTerminate();
};
