#include "platform/platform_opener.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

std::unique_ptr<PlatformOpener> &installed()
{
    static std::unique_ptr<PlatformOpener> opener = std::make_unique<PlatformOpener>();
    return opener;
}

} // namespace

Status PlatformOpener::openUrl(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        return Status::failure(QStringLiteral("no handler accepted %1").arg(url.toString()));
    return {};
}

Status PlatformOpener::startProgram(const QString &path)
{
    auto *process = new QProcess;
    process->setProgram(path);
    // Its error output goes to our console rather than piling up unread.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A program that fills its output pipe would stall, so the output is drained and dropped.
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] { process->readAllStandardOutput(); });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(QIODevice::ReadOnly);
    if (process->waitForStarted())
        return {};
    const QString reason = process->errorString();
    delete process;
    return Status::failure(reason);
}

PlatformOpener &PlatformOpener::instance()
{
    return *installed();
}

void PlatformOpener::replace(std::unique_ptr<PlatformOpener> opener)
{
    installed() = opener ? std::move(opener) : std::make_unique<PlatformOpener>();
}
