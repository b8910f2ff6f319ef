/*
 * Carries a folder across as one archive in stages, each started from the callback of the one
 * before. An upload packs in a background job, passes the archive to TransferRuns::updateFile and
 * then has the host unpack it; a download has the host pack, fetches the archive through
 * TransferRuns::downFile and unpacks in a background job. The task links the stages: its status
 * decides what pause and cancel may do, and its token stops the local jobs. Callbacks that need
 * the task list hold it by QPointer, as it may be gone when they run.
 */
#include "core/logic/transfer/folder_transfers.h"

#include "core/common/shell_arg.h"
#include "core/common/toast.h"
#include "core/logic/transfer/archive_job.h"
#include "core/logic/transfer/folder_archive.h"
#include "core/logic/transfer/remote_shell.h"
#include "core/logic/transfer/transfer_runs.h"
#include "core/ssh/ssh_connection.h"
#include "core/ssh/transfer_progress.h"
#include "platform/private_folder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString kNoFolder = QStringLiteral("文件夹不存在");
const QString kUploadFailed = QStringLiteral("文件夹上传失败: ");
const QString kPackingFolder = QStringLiteral("pack");
const QString kExtracting = QStringLiteral("开始解压，文件路径:%1,输出路径: %2");
// Hex digits kept from a fresh UUID: 8 of them are 32 bits, enough to tell apart two archives of
// the same folder. "photos" becomes, say, "photos.1f0c9a7e.tar.gz".
constexpr int kMarkLength = 8;
constexpr int kTarWarning = 1;

QString quoted(const QString &text)
{
    return ShellArg::escapeShellArg(text);
}

// The outcome changes nothing for the transfer, so a failure, such as a closed connection, is
// logged and not shown. With -f, an archive that was never made counts as removed.
void removeRemote(const QPointer<SshConnection> &client, const QString &path)
{
    RemoteShell::run(client, QStringLiteral("rm -f ") + quoted(path), [path](const Status &removed) {
        if (!removed)
            qWarning().noquote() << path << removed.error();
    });
}

void showFailure(const char *title, const QString &why)
{
    qWarning().noquote() << QString::fromUtf8(title) << why;
    Toast::show(QString::fromUtf8(title), why, Toast::Kind::Error);
}

} // namespace

QString FolderTransfers::archiveNameOf(const QString &folderName)
{
    const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(kMarkLength);
    return folderName + QLatin1Char('.') + mark + QString::fromLatin1(kArchiveSuffix);
}

// Trailing slashes go first, or the last segment would be empty: "/srv/data/" gives "/srv" and
// "data". The size test keeps a lone "/" from being emptied. A name without a slash gets "." as
// its parent.
std::pair<QString, QString> FolderTransfers::getParentDirAndFolderName(const QString &remotePath)
{
    QString path = remotePath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return {QStringLiteral("."), path};
    return {cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)};
}

void FolderTransfers::upload(TransferTasks &tasks, const QPointer<SshConnection> &client, const QString &folder,
                             const QString &remoteFolder, Refresh refresh)
{
    const QFileInfo local(folder);
    if (!local.isDir()) {
        qInfo().noquote() << kNoFolder;
        return;
    }
    const Result<QString> packing = PrivateFolder::ensure(kPackingFolder);
    if (!packing)
        return showFailure(kUploadFailedTitle, kUploadFailed + packing.error());
    const QString tarball = QDir(packing.value()).filePath(archiveNameOf(local.fileName()));
    // For an upload, remotePath is the target folder and the file name is added later from
    // localPath; for a download it is the full path of the remote file.
    auto task = std::make_shared<FileManager>(tarball, remoteFolder, client, TransferDirection::kUpload);
    task->isFolder.set(1);
    task->folderName.set(local.fileName());
    // While this status stands, pauseOrResume leaves the task alone, so no upload can start on a
    // half-written archive.
    task->status.set(TransferStatus::kPacking);
    // The packing's token: a cancel in the row stops it as it stops a run.
    task->runToken = std::make_shared<std::atomic_bool>(false);
    tasks.add(task);
    const QPointer<TransferTasks> list(&tasks);
    // During packing the total is the size of the folder's files, which the packed bytes are
    // counted against. updateFile replaces it with the size of the archive once the upload begins.
    const auto sized = ArchiveJob::onThreadOf(&tasks, [task](qint64 total) { task->totalSize.set(total); });
    ArchiveJob::start(
        &tasks,
        [folder, tarball, sized](TransferProgress &progress) {
            // Private before a byte is packed; packing writes into the file as it is.
            if (QFile made(tarball); made.open(QIODevice::WriteOnly))
                PrivateFolder::restrictFile(tarball);
            // Packing has no entries to name, so success becomes an empty list: the job's result
            // type is the one unpacking uses for its notes.
            const Status packed = FolderArchive::pack(folder, tarball, &progress, sized);
            return packed ? Result<QStringList>(QStringList()) : Result<QStringList>::failure(packed.error());
        },
        task->runToken, [task](qint64 bytes) { task->setTransferred(bytes); },
        [list, task, client, tarball, remoteFolder, refresh](const Result<QStringList> &packed) {
            // Nothing replaces the token while the status is kPacking, so a set flag here means a
            // cancel. The archive may be whole or partial; nobody would send it any more.
            if (!list || *task->runToken) {
                QFile::remove(tarball);
                return;
            }
            if (!packed) {
                QFile::remove(tarball);
                task->error.set(packed.error());
                task->status.set(TransferStatus::kWaiting);
                return showFailure(kUploadFailedTitle, kUploadFailed + packed.error());
            }
            // Leaves kPacking before the upload starts, so that a cancel during its first request
            // counts as one of a task not yet running and is cleaned up by cancel itself.
            task->status.set(TransferStatus::kWaiting);
            sendPacked(*list, task, client, remoteFolder, refresh);
        });
}

void FolderTransfers::sendPacked(TransferTasks &tasks, const TransferTasks::Task &task,
                                 const QPointer<SshConnection> &client, const QString &remoteFolder, const Refresh &refresh)
{
    const QString tarball = task->localPath.value();
    const QString remoteTarball = QString(remoteFolder + QLatin1Char('/') + QFileInfo(tarball).fileName())
                                      .replace(QLatin1Char('\\'), QLatin1Char('/'));
    qInfo().noquote() << tarball << "-------------" << remoteTarball;
    // The task keeps this for a resumed run, so it holds the task weakly.
    const std::weak_ptr<FileManager> held = task;
    TransferRuns::updateFile(tasks, task, [held, client, tarball, remoteTarball, remoteFolder, refresh](Status sent) {
        const std::shared_ptr<FileManager> task = held.lock();
        // An ended upload is not always over. After a pause or a failure this runs with an error
        // and the archive must stay: a resumed run sends the same file and goes on from what the
        // host has. It goes only when no run can follow, that is, when the task is gone or
        // cancelled, or below once it was sent.
        if (!task || task->status.value() == TransferStatus::kCancelled)
            QFile::remove(tarball);
        if (!task || !sent)
            return;
        QFile::remove(tarball);
        Toast::show(QString::fromUtf8(kUploadedTitle), QString::fromUtf8(kUploadedText), Toast::Kind::Success);
        extractOnRemote(client, remoteTarball, remoteFolder, refresh);
    });
}

void FolderTransfers::extractOnRemote(const QPointer<SshConnection> &client, const QString &remoteTarball,
                                      const QString &remoteFolder, const Refresh &refresh)
{
    const QString name = remoteTarball.section(QLatin1Char('/'), -1);
    // Each && stops the chain at the first failure, so the status is that of the step that failed
    // and rm runs only after a full unpacking. Both words go in through one arg call, which fills
    // the places in a single pass: a "%2" within a folder's name stays as it is.
    const QString command = QStringLiteral("cd %1 && tar -xzf %2 && rm -f %2").arg(quoted(remoteFolder), quoted(name));
    qInfo().noquote() << command;
    RemoteShell::run(client, command, [client, remoteTarball, refresh](const Status &unpacked) {
        if (!unpacked) {
            // The chain stopped before its own rm or in it, so the archive is removed by a command
            // of its own. Files that tar had already unpacked stay.
            removeRemote(client, remoteTarball);
            return showFailure(kUnpackFailedTitle, unpacked.error());
        }
        Toast::show(QString::fromUtf8(kUnpackedTitle), QString::fromUtf8(kUnpackedText), Toast::Kind::Success);
        if (refresh)
            refresh();
    });
}

// The host packs first, so the task starts without paths and without a token, and a cancel in that
// time shows in its status alone. The archive is made beside the folder, not in it, so tar does
// not meet its own output. The "--" lets a folder name begin with a dash.
void FolderTransfers::download(TransferTasks &list, const QPointer<SshConnection> &client, const QString &remotePath,
                               const QString &downloadPath)
{
    const auto [parent, name] = getParentDirAndFolderName(remotePath);
    auto task = std::make_shared<FileManager>(QString(), QString(), client, TransferDirection::kDownload);
    task->status.set(TransferStatus::kPacking);
    task->isFolder.set(1);
    task->folderName.set(name);
    list.add(task);
    const QString archive = archiveNameOf(name);
    // A parent of "/" would give "//name.tar.gz"; the replacement makes it "/name.tar.gz".
    const QString remoteTarball = QString(parent + QLatin1Char('/') + archive).replace(QStringLiteral("//"), QStringLiteral("/"));
    // tar's own status alone decides, so it changes the folder itself (-C) instead of a cd before it.
    const QString command = QStringLiteral("tar -czf %1 -C %2 -- %3")
                                .arg(quoted(remoteTarball), quoted(parent + QLatin1Char('/')), quoted(name));
    qInfo().noquote() << command;
    const QPointer<TransferTasks> tasks(&list);
    RemoteShell::runForExit(client, command, [tasks, task, client, archive, remoteTarball, downloadPath](Result<RemoteShell::Exit> packed) {
        // A cancel while the host was packing stands: the archive goes and nothing is downloaded.
        if (task->status.value() == TransferStatus::kCancelled || !tasks)
            return removeRemote(client, remoteTarball);
        // GNU tar's 1 says some file changed while it was read: the archive is whole, with that file as it was
        // then.
        if (!packed || packed.value().status > kTarWarning) {
            // A command that ran gives its own words or its status, for example "exit status 2";
            // one that did not run gives the connection's error.
            const QString why = packed ? packed.value().reason() : packed.error();
            removeRemote(client, remoteTarball);
            task->error.set(why);
            task->status.set(TransferStatus::kWaiting);
            return showFailure(kDownloadFailedTitle, why);
        }
        // Kept on the task until unpacking ends, where it is joined with the notes of skipped
        // entries.
        if (packed.value().status == kTarWarning)
            task->warning.set(packed.value().words);
        // downFile reads these: remotePath is what it fetches, and fileName, once cleaned, is the
        // name it saves under.
        task->localPath.set(archive);
        task->fileName.set(archive);
        task->remotePath.set(remoteTarball);
        task->status.set(TransferStatus::kWaiting);
        TransferRuns::downFile(*tasks, task, downloadPath, [tasks, task, client, remoteTarball, downloadPath](Result<QString> local) {
            // Runs for every end of the download, a failed or stopped one too, so the host keeps
            // no archive while the local copy is unpacked.
            removeRemote(client, remoteTarball);
            if (local && tasks)
                unpack(*tasks, task, local.value(), downloadPath);
        });
    });
}

void FolderTransfers::unpack(TransferTasks &tasks, const TransferTasks::Task &task, const QString &tarball,
                             const QString &downloadPath)
{
    qInfo().noquote() << kExtracting.arg(tarball, downloadPath);
    // The count starts again from zero for the second pass: totalSize still holds the archive's
    // size from the download, and unpacking counts the archive's bytes against it.
    task->setTransferred(0);
    const QPointer<TransferTasks> list(&tasks);
    ArchiveJob::start(
        &tasks, [tarball, downloadPath](TransferProgress &progress) { return FolderArchive::extract(tarball, downloadPath, &progress); },
        task->runToken, [task](qint64 bytes) { task->setTransferred(bytes); },
        [list, task, tarball](const Result<QStringList> &extracted) {
            // Cancelled: what was unpacked so far stays, the archive goes.
            if (!list || *task->runToken) {
                QFile::remove(tarball);
                return;
            }
            // The archive stays in the download folder here: the host's copy is already gone, so
            // this is the one left.
            if (!extracted) {
                task->error.set(extracted.error());
                task->status.set(TransferStatus::kWaiting);
                return showFailure(kUnpackFailedTitle, extracted.error());
            }
            QFile::remove(tarball);
            // One note a line, the host's tar warning before the entries skipped here. With
            // neither, the join gives an empty warning.
            QStringList notes = extracted.value();
            if (!task->warning.value().isEmpty())
                notes.prepend(task->warning.value());
            task->warning.set(notes.join(QLatin1Char('\n')));
            // downFile leaves a folder's task in kUnpacking, so this call is what makes it done.
            TransferRuns::complete(list, task);
        });
}
