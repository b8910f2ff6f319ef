/*
 * Hands each notice to the installed handler, or prints it while there is none.
 */
#include "core/common/toast.h"

#include <QDebug>

#include <utility>

namespace {
const char *kindName(Toast::Kind kind)
{
    switch (kind) {
    case Toast::Kind::Success: return "success";
    case Toast::Kind::Info: return "info";
    case Toast::Kind::Warning: return "warning";
    case Toast::Kind::Error: return "error";
    }
    // Reached only by a value outside the enumerators.
    return "";
}
}

void Toast::setHandler(Handler handler)
{
    Toast::handler() = std::move(handler);
}

void Toast::show(const QString &title, const QString &message, Kind kind, int durationMs)
{
    if (const Handler &installed = handler())
        return installed(title, message, kind, durationMs);
    qInfo().noquote() << QStringLiteral("[%1] %2: %3").arg(QLatin1String(kindName(kind)), title, message);
}

Toast::Handler &Toast::handler()
{
    // Built on first use, so even a call made during static initialisation finds a constructed,
    // empty handler.
    static Handler installed;
    return installed;
}
