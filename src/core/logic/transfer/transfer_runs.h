#pragma once

#include "base/result.h"
#include "core/logic/transfer/transfer_tasks.h"

#include <QFileInfo>
#include <QString>

#include <functional>

// The runs of transfer tasks. They go on whichever panel or session is shown, through the task's own client,
// and keep their progress in the task. An upload writes a temporary file beside its target that carries the
// local file's size and time in its name, so only a run of the same local file goes on with it, and renames
// it over the target once complete. A download writes "NAME.part" and renames it once the stream has ended.
class TransferRuns
{
public:
    static constexpr char kUploadFailed[] = "文件上传失败";
    static constexpr char kDownloadFailed[] = "文件下载失败";
    static constexpr char kPartSuffix[] = ".part";

    static constexpr char kStopped[] = "the transfer was stopped";

    // Hears once how the run it was given to ended: done, or why not (failed, paused, cancelled).
    using Ended = std::function<void(Status)>;
    // The same for a download, with the local file once it is complete.
    using Downloaded = std::function<void(Result<QString> localPath)>;

    // One upload run (updateFile): from the temporary file's size on. A failure shows its toast and leaves
    // the task waiting with its error, so a resume retries it.
    static void updateFile(TransferTasks &tasks, const TransferTasks::Task &task, Ended ended = {});
    // One download run into downloadPath; a failure shows its toast and leaves the task with its error. A
    // folder's archive (isFolder) is not done once it is here: it goes on unpacking, and its unpacking
    // completes it.
    static void downFile(TransferTasks &tasks, const TransferTasks::Task &task, const QString &downloadPath,
                         Downloaded ended = {});
    // The row's pause-or-resume button of an upload.
    static void pauseOrResume(TransferTasks &tasks, const TransferTasks::Task &task);
    static void cancel(TransferTasks &tasks, const TransferTasks::Task &task);
    // The task is done: when no task is left unfinished, that is told.
    static void complete(const QPointer<TransferTasks> &tasks, const TransferTasks::Task &task);

    static QString temporaryPath(const QString &remoteFolder, const QFileInfo &local);
    static QString targetPath(const QString &remoteFolder, const QFileInfo &local);
    // The name a download gets in its folder: cleaned for Windows, and never a path.
    static QString localNameOf(const QString &remoteName);

private:
    static void send(const QPointer<TransferTasks> &tasks, const TransferTasks::Task &task, qint64 offset,
                     const Ended &ended);
    static void replaceTarget(const QPointer<TransferTasks> &tasks, const TransferTasks::Task &task,
                              const Ended &ended);
    static Status fail(const TransferTasks::Task &task, const char *title, const QString &why);
    static std::function<void(qint64)> progressOf(const TransferTasks::Task &task, qint64 offset);
    static bool current(const TransferTasks::Task &task, const std::shared_ptr<std::atomic_bool> &token);
};
