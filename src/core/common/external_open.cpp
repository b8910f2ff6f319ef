/*
 * Passes paths and addresses to the platform opener. Both openUrl() overloads meet in
 * openChecked(), which gives a refused address and a failed opening the same message.
 */
#include "core/common/external_open.h"

#include "platform/platform_opener.h"

#include <QDebug>

namespace {

// `shown` is the address as the caller had it, which an invalid URL cannot give back.
Status openChecked(const QUrl &url, const QString &shown, ExternalOpen::Links links)
{
    // The rule is evaluated first, so a refused address never reaches the opener.
    if (!ExternalOpen::mayOpen(url, links) || !PlatformOpener::instance().openUrl(url))
        return Status::failure(ExternalOpen::kCannotOpenUrlText.toString() + shown);
    return {};
}

} // namespace

bool ExternalOpen::mayOpen(const QUrl &url, Links links)
{
    if (!url.isValid())
        return false;
    // QUrl stores the scheme in lower case, so "HTTPS" matches too.
    const QString scheme = url.scheme();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    // A mailto URL has no host; its address is the path.
    return links == Links::WebAndMail && scheme == u"mailto" && !url.path().isEmpty();
}

Status ExternalOpen::openWithDefaultProgram(const QString &path)
{
    return PlatformOpener::instance().openFile(path);
}

Status ExternalOpen::showInFolder(const QString &path)
{
    return PlatformOpener::instance().showInFolder(path);
}

Status ExternalOpen::openUrl(const QString &url, Links links)
{
    // Strict parsing leaves malformed text invalid instead of repairing it, and mayOpen() then
    // refuses it.
    return openChecked(QUrl(url, QUrl::StrictMode), url, links);
}

Status ExternalOpen::openUrl(const QUrl &url, Links links)
{
    return openChecked(url, url.toString(), links);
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
