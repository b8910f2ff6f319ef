#include "platform/platform_opener.h"

#include <QDesktopServices>
#include <QProcess>

#include <utility>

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

void PlatformOpener::startProgram(const QString &path, Started started)
{
    auto *process = new QProcess;
    process->setProgram(path);
    // Its error output goes to our console rather than piling up unread.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A program that fills its output pipe would stall, so the output is drained and dropped.
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] { process->readAllStandardOutput(); });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    auto report = std::make_shared<Started>(std::move(started));
    QObject::connect(process, &QProcess::started, process, [report] {
        if (*report)
            std::exchange(*report, nullptr)(Status());
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (*report)
            std::exchange(*report, nullptr)(Status::failure(process->errorString()));
        process->deleteLater();
    });
    // Also a start that fails at once reports from the event loop, never inside this call.
    QMetaObject::invokeMethod(process, [process] { process->start(QIODevice::ReadOnly); }, Qt::QueuedConnection);
}

PlatformOpener &PlatformOpener::instance()
{
    return *installed();
}

void PlatformOpener::replace(std::unique_ptr<PlatformOpener> opener)
{
    installed() = opener ? std::move(opener) : std::make_unique<PlatformOpener>();
}
