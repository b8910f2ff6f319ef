#pragma once

#include "core/logic/transfer/transfer_tasks.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class SshConnection;

// Whole folders as one tar.gz archive: packed here and unpacked by tar on the host for an upload, packed by
// tar on the host and unpacked here for a download, the archive moved by a transfer task. Packing and
// unpacking here run off the UI thread, their progress in the task's row, and the row's cancel stops them.
// Archives carry a name of their own on both sides, so no file already there is overwritten, and both copies
// go once the folder is across. The local archive lies in the user's private folder.
class FolderTransfers
{
public:
    static constexpr char kUploadedTitle[] = "上传成功";
    static constexpr char kUploadedText[] = "打包文件上传成功，准备解压...";
    static constexpr char kUnpackedTitle[] = "解压完成";
    static constexpr char kUnpackedText[] = "文件夹内容已恢复";
    static constexpr char kUploadFailedTitle[] = "上传失败";
    static constexpr char kUnpackFailedTitle[] = "解压失败";
    static constexpr char kDownloadFailedTitle[] = "文件夹下载失败";
    static constexpr char kArchiveSuffix[] = ".tar.gz";

    using Refresh = std::function<void()>;

    // Packs the local folder, uploads it into remoteFolder and unpacks it there; refresh runs once it is.
    static void upload(TransferTasks &tasks, const QPointer<SshConnection> &client, const QString &folder,
                       const QString &remoteFolder, Refresh refresh);
    // Packs the remote folder on the host, downloads it and unpacks it into downloadPath.
    static void download(TransferTasks &tasks, const QPointer<SshConnection> &client, const QString &remotePath,
                         const QString &downloadPath);
    // The parent folder and the last segment; the parent of "/x" is "/".
    static std::pair<QString, QString> getParentDirAndFolderName(const QString &remotePath);
    // The folder's name, a mark of its own and ".tar.gz".
    static QString archiveNameOf(const QString &folderName);

private:
    static void sendPacked(TransferTasks &tasks, const TransferTasks::Task &task, const QPointer<SshConnection> &client,
                           const QString &remoteFolder, const Refresh &refresh);
    static void unpack(TransferTasks &tasks, const TransferTasks::Task &task, const QString &tarball,
                       const QString &downloadPath);
    static void extractOnRemote(const QPointer<SshConnection> &client, const QString &remoteTarball,
                                const QString &remoteFolder, const Refresh &refresh);
};
