#include "core/logic/transfer/folder_transfers.h"

#include "core/common/shell_arg.h"
#include "core/common/toast.h"
#include "core/logic/transfer/folder_archive.h"
#include "core/logic/transfer/remote_shell.h"
#include "core/logic/transfer/transfer_runs.h"
#include "core/ssh/ssh_connection.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString kNoFolder = QStringLiteral("文件夹不存在");
const QString kUploadFailed = QStringLiteral("文件夹上传失败: ");
const QString kPackingFolder = QStringLiteral("Ovrant_pack");
const QString kExtracting = QStringLiteral("开始解压，文件路径:%1,输出路径: %2");
constexpr int kMarkLength = 8;

QString quoted(const QString &text)
{
    return ShellArg::escapeShellArg(text);
}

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
    const QString packing = QDir::temp().filePath(kPackingFolder);
    QDir().mkpath(packing);
    const QString tarball = QDir(packing).filePath(archiveNameOf(local.fileName()));
    if (Status packed = FolderArchive::pack(folder, tarball); !packed) {
        QFile::remove(tarball);
        qWarning().noquote() << kUploadFailed + packed.error();
        Toast::show(QString::fromUtf8(kUploadFailedTitle), packed.error(), Toast::Kind::Error);
        return;
    }
    const QString remoteTarball = QString(remoteFolder + QLatin1Char('/') + QFileInfo(tarball).fileName())
                                      .replace(QLatin1Char('\\'), QLatin1Char('/'));
    qInfo().noquote() << tarball << "-------------" << remoteTarball;
    auto task = std::make_shared<FileManager>(tarball, remoteFolder, client, TransferDirection::kUpload);
    tasks.add(task);
    TransferRuns::updateFile(tasks, task, [task, client, tarball, remoteTarball, remoteFolder, refresh](Status sent) {
        if (task->status.value() == TransferStatus::kCancelled)
            QFile::remove(tarball);
        if (!sent)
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
    const QString command = QStringLiteral("cd %1 && tar -xzf %2 && rm -f %2").arg(quoted(remoteFolder), quoted(name));
    qInfo().noquote() << command;
    RemoteShell::run(client, command, [client, remoteTarball, refresh](const Status &unpacked) {
        if (!unpacked) {
            removeRemote(client, remoteTarball);
            return showFailure(kUnpackFailedTitle, unpacked.error());
        }
        Toast::show(QString::fromUtf8(kUnpackedTitle), QString::fromUtf8(kUnpackedText), Toast::Kind::Success);
        if (refresh)
            refresh();
    });
}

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
    const QString remoteTarball = QString(parent + QLatin1Char('/') + archive).replace(QStringLiteral("//"), QStringLiteral("/"));
    const QString command = QStringLiteral("cd %1 && tar -czf %2 %3")
                                .arg(quoted(parent + QLatin1Char('/')), quoted(remoteTarball), quoted(name));
    qInfo().noquote() << command;
    const QPointer<TransferTasks> tasks(&list);
    RemoteShell::run(client, command, [tasks, task, client, archive, remoteTarball, downloadPath](const Status &packed) {
        // A cancel while the host was packing stands: the archive goes and nothing is downloaded.
        if (task->status.value() == TransferStatus::kCancelled || !tasks)
            return removeRemote(client, remoteTarball);
        if (!packed) {
            removeRemote(client, remoteTarball);
            task->error.set(packed.error());
            task->status.set(TransferStatus::kWaiting);
            return showFailure(kDownloadFailedTitle, packed.error());
        }
        task->localPath.set(archive);
        task->fileName.set(archive);
        task->remotePath.set(remoteTarball);
        task->status.set(TransferStatus::kWaiting);
        TransferRuns::downFile(*tasks, task, downloadPath, [client, remoteTarball, downloadPath](Result<QString> local) {
            removeRemote(client, remoteTarball);
            if (!local)
                return;
            qInfo().noquote() << kExtracting.arg(local.value(), downloadPath);
            if (Status extracted = FolderArchive::extract(local.value(), downloadPath); !extracted)
                return showFailure(kUnpackFailedTitle, extracted.error());
            QFile::remove(local.value());
        });
    });
}
