#include "core/common/external_open.h"

#include "platform/platform_opener.h"

#include <QDebug>
#include <QUrl>

namespace {

Status cannotOpen(const QString &url)
{
    return Status::failure(ExternalOpen::kCannotOpenUrlText.toString() + url);
}

} // namespace

Status ExternalOpen::openWithDefaultProgram(const QString &path)
{
    return PlatformOpener::instance().openFile(path);
}

Status ExternalOpen::openUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !PlatformOpener::instance().openUrl(parsed))
        return cannotOpen(url);
    return {};
}

Status ExternalOpen::openServiceUrl(const QString &url)
{
    const QString scheme = QUrl(url, QUrl::StrictMode).scheme();
    if (scheme != u"http" && scheme != u"https")
        return cannotOpen(url);
    return openUrl(url);
}

void ExternalOpen::startExternalApp(const QString &path)
{
    PlatformOpener::instance().startProgram(path, [](const Status &started) {
        if (!started) {
            qWarning().noquote() << kStartFailedText + started.error();
            return;
        }
        qInfo().noquote() << kStartedText;
    });
}
