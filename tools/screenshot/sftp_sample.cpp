/*
 * Fills the SFTP panel of an open session with something to show: uploads in different states, or
 * a script open in the editor. start() and edit() both go through showFolder(), which waits for
 * the panel and points it at the temporary remote folder. Panel, listing and transfers move on
 * through the event loop, so the steps are separated by waits. Both folders are removed with the
 * object, which must therefore outlive the picture.
 */
#include "sftp_sample.h"

#include "event_wait.h"

#include "core/logic/transfer/transfer_runs.h"
#include "core/session/term_sftp.h"
#include "view/desktop/term/sftp/sftp_widget.h"

#include <QApplication>
#include <QFile>

namespace {

// Gives the first panel found in a visible top-level window, or null. It is searched anew on each
// call, so it can serve as a wait condition before the panel exists.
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

Status SftpSample::showFolder()
{
    if (!EventWait::until([] { return shownPanel() != nullptr; }))
        return Status::failure(QStringLiteral("the SFTP panel did not open"));
    // The login user of the sample host writes here.
    QFile::setPermissions(m_remote.path(), QFileDevice::Permissions(0x7777));
    shownPanel()->logic().navigateToFolder(m_remote.path(), SftpWidgetLogic::kPathMode);
    return {};
}

Status SftpSample::edit()
{
    // Has to come first: it establishes that a panel exists, which the uses of shownPanel() below
    // rely on.
    if (Status shown = showFolder(); !shown)
        return shown;
    QFile script(m_remote.filePath(QStringLiteral("deploy.py")));
    if (!script.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("cannot write the sample script"));
    script.write("#!/usr/bin/env python3\n\"\"\"Rolls the site out to every web host.\"\"\"\n\nimport subprocess\n\n"
                 "HOSTS = [\"web-1\", \"web-2\", \"web-3\"]\n\n\ndef deploy(host: str, version: int = 3) -> bool:\n"
                 "    # One host at a time, so a failure stops the roll-out.\n"
                 "    result = subprocess.run([\"rsync\", \"-a\", \"site/\", f\"{host}:/srv/site\"])\n"
                 "    return result.returncode == 0\n\n\nif __name__ == \"__main__\":\n    for host in HOSTS:\n"
                 "        if not deploy(host):\n            raise SystemExit(f\"deploy failed on {host}\")\n");
    // Closing writes out the buffered text, so the script is complete on disk before the panel
    // opens it.
    script.close();
    QFile::setPermissions(script.fileName(), QFileDevice::Permissions(0x7777));
    // The listing arrives some time after the navigation, and the file is then asked for by name.
    EventWait::until([] { return shownPanel()->logic().sftp().sftpFiles.size() > 2; });
    shownPanel()->editFile(QStringLiteral("deploy.py"), 1);
    // The editor is recognised by its class name at run time, so its header is not needed here.
    EventWait::until([] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("TermEditor") && window->isVisible())
                return true;
        return false;
    });
    return {};
}

Status SftpSample::start(int megabytes)
{
    if (Status shown = showFolder(); !shown)
        return shown;
    SftpWidget *panel = shownPanel();
    const QString done = m_local.filePath(QStringLiteral("notes.md"));
    const QString paused = m_local.filePath(QStringLiteral("backup-2026-03.tar.gz"));
    const QString running = m_local.filePath(QStringLiteral("ubuntu-24.04-server.iso"));
    // Sizes are in bytes: 12 KiB, 4 GiB and the requested MiB. They are widened to 64 bits before
    // the shift, as 4 << 30 does not fit an int.
    for (const auto &[path, size] : {std::pair{done, qint64(12 * 1024)}, std::pair{paused, qint64(4) << 30},
                                     std::pair{running, qint64(megabytes) << 20}})
        if (Status made = makeFile(path, size); !made)
            return made;
    panel->logic().upLoadFiles({done, paused});
    TransferTasks &tasks = panel->logic().transferTasks();
    // The last task is the big file because it was named last in the upload; it is taken before
    // the next upload adds another.
    const TransferTasks::Task pausedTask = tasks.tasks.value().last();
    // Past 600 MiB of 4 GiB, about 15 percent, so the paused row shows a bar partly filled.
    EventWait::until([&] { return pausedTask->transferred.value() > (qint64(600) << 20); });
    TransferRuns::pauseOrResume(tasks, pausedTask);
    panel->logic().upLoadFiles({running});
    const TransferTasks::Task runningTask = tasks.tasks.value().last();
    // Shifting by 18 instead of 20 gives a quarter of the size: for 400 MiB the wait ends past 100
    // MiB.
    EventWait::until([&] { return runningTask->transferred.value() > (qint64(megabytes) << 18); });
    panel->openDownloadManager();
    return {};
}
