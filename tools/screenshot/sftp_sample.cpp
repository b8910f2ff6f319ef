#include "sftp_sample.h"

#include "event_wait.h"

#include "core/logic/transfer/transfer_runs.h"
#include "view/desktop/term/sftp/sftp_widget.h"

#include <QApplication>
#include <QFile>

namespace {

SftpWidget *shownPanel()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *panel = window->isVisible() ? window->findChild<SftpWidget *>() : nullptr)
            return panel;
    return nullptr;
}

Status makeFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return Status::failure(QStringLiteral("cannot make ") + path);
    return {};
}

} // namespace

Status SftpSample::start(int megabytes)
{
    if (!EventWait::until([] { return shownPanel() != nullptr; }))
        return Status::failure(QStringLiteral("the SFTP panel did not open"));
    SftpWidget *panel = shownPanel();
    // The login user of the sample host writes here.
    QFile::setPermissions(m_remote.path(), QFileDevice::Permissions(0x7777));
    panel->logic().navigateToFolder(m_remote.path(), SftpWidgetLogic::kPathMode);
    const QString done = m_local.filePath(QStringLiteral("notes.md"));
    const QString paused = m_local.filePath(QStringLiteral("backup-2026-03.tar.gz"));
    const QString running = m_local.filePath(QStringLiteral("ubuntu-24.04-server.iso"));
    for (const auto &[path, size] : {std::pair{done, qint64(12 * 1024)}, std::pair{paused, qint64(4) << 30},
                                     std::pair{running, qint64(megabytes) << 20}})
        if (Status made = makeFile(path, size); !made)
            return made;
    panel->logic().upLoadFiles({done, paused});
    TransferTasks &tasks = panel->logic().transferTasks();
    const TransferTasks::Task pausedTask = tasks.tasks.value().last();
    EventWait::until([&] { return pausedTask->transferred.value() > (qint64(600) << 20); });
    TransferRuns::pauseOrResume(tasks, pausedTask);
    panel->logic().upLoadFiles({running});
    const TransferTasks::Task runningTask = tasks.tasks.value().last();
    EventWait::until([&] { return runningTask->transferred.value() > (qint64(megabytes) << 18); });
    panel->openDownloadManager();
    return {};
}
