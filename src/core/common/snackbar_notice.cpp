/*
 * Passes notices to one process-wide handler, or prints them while none is set.
 */
#include "core/common/snackbar_notice.h"

#include <QDebug>

void SnackbarNotice::setHandler(Handler handler)
{
    SnackbarNotice::handler() = std::move(handler);
}

void SnackbarNotice::show(const QString &title, const QString &message)
{
    if (const Handler &installed = handler())
        return installed(title, message);
    qInfo().noquote() << title << message;
}

SnackbarNotice::Handler &SnackbarNotice::handler()
{
    // Built on first use, so it exists whichever caller comes first.
    static Handler installed;
    return installed;
}
