/*
 * Moves a single file for a task through a chain of callbacks. An upload asks for the size of its
 * temporary file on the host, sends the rest and renames it over the target; a download fills a
 * part file and renames that locally. Each run has its own token, and its callbacks compare it
 * with the task's before they go on, so a run that was paused, cancelled or replaced cannot change
 * the task's state as if it were current. Pause and cancel set the token and let the running step
 * end by itself.
 */
#include "core/logic/transfer/transfer_runs.h"

#include "core/common/toast.h"
#include "core/common/windows_file_name.h"
#include "core/logic/transfer/transfer_speed.h"
#include "core/ssh/ssh_connection.h"
#include "platform/file_durability.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>

namespace {

const QString kNoLocalFile = QStringLiteral("the local file %1 does not exist");
const QString kNoConnection = QStringLiteral("the session's SFTP connection is closed");
const QString kNoRemoteSize = QStringLiteral("the server did not give the size of %1");
const QString kCannotReplaceLocal = QStringLiteral("the download could not be renamed to %1: %2");
const QString kComplete = QStringLiteral("文件已上传完毕");
const QString kTemporarySuffix = QStringLiteral(".tmp");

using Task = TransferTasks::Task;
using Token = std::shared_ptr<std::atomic_bool>;

// Stops the run before it and gives the task a new flag. Clearing the old flag instead would
// revive callbacks of the former run that are still on their way. Call it before anything that may
// fail, as it also wipes the error.
Token newRun(const Task &task)
{
    if (task->runToken)
        *task->runToken = true;
    task->runToken = std::make_shared<std::atomic_bool>(false);
    task->error.set({});
    task->speed.set(0);
    return task->runToken;
}

void removeRemote(const Task &task, const QString &path)
{
    // The result is dropped: often there is no such file, and a cancelled task has no use for the
    // error.
    if (task->client)
        task->client->removeFile(path, [](const Status &) {});
}

} // namespace

QString TransferRuns::targetPath(const QString &remoteFolder, const QFileInfo &local)
{
    return remoteFolder + QLatin1Char('/') + local.fileName();
}

QString TransferRuns::temporaryPath(const QString &remoteFolder, const QFileInfo &local)
{
    // Size and time of the local file are part of the name, so a partial upload is continued only
    // by the same content. "a.txt" with 5 bytes, changed at 1000 ms, goes to "a.txt.5-1000.tmp";
    // once edited it gets another name and starts from zero.
    const qint64 modified = local.lastModified().toMSecsSinceEpoch();
    return targetPath(remoteFolder, local) + QStringLiteral(".%1-%2").arg(local.size()).arg(modified) + kTemporarySuffix;
}

QString TransferRuns::localNameOf(const QString &remoteName)
{
    // Windows takes a backslash in a name for a separator: only what follows the last one names the file.
    const QString cleaned = WindowsFileName::sanitizeWindowsFileName(remoteName);
    const QString last = cleaned.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
    // Joined to the download folder, an empty name, "." or ".." would name a folder and not a file
    // in it.
    return last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") ? QStringLiteral("_") : last;
}

bool TransferRuns::current(const Task &task, const Token &token)
{
    // A paused or cancelled run still has its token on the task, but set; a replaced run finds
    // another token there.
    return task->runToken == token && !*token;
}

Status TransferRuns::fail(const Task &task, const char *title, const QString &why)
{
    qWarning().noquote() << QString::fromUtf8(title) << why;
    task->speed.set(0);
    task->error.set(why);
    // Only a running task falls back to waiting; a status such as kPaused or kCancelled stands.
    // The Status returned lets a caller report and end in one expression.
    if (task->status.value() == TransferStatus::kRunning)
        task->status.set(TransferStatus::kWaiting);
    Toast::show(QString::fromUtf8(title), why, Toast::Kind::Warning);
    return Status::failure(why);
}

void TransferRuns::complete(const QPointer<TransferTasks> &tasks, const Task &task)
{
    task->speed.set(0);
    task->status.set(TransferStatus::kDone);
    if (tasks)
        tasks->completed();
}

// bytes counts from the start of this run, so the offset is added for the row but left out of the
// speed. Resumed at 300, a report of 50 shows 350 and a speed over 50. The token is taken here, so
// newRun must have been called before.
std::function<void(qint64)> TransferRuns::progressOf(const Task &task, qint64 offset)
{
    const Token token = task->runToken;
    auto speed = std::make_shared<TransferSpeed>();
    speed->at(0);
    return [task, token, offset, speed](qint64 bytes) {
        if (!current(task, token))
            return;
        task->setTransferred(offset + bytes);
        task->speed.set(speed->at(bytes));
    };
}

void TransferRuns::updateFile(TransferTasks &list, const Task &task, Ended ended_)
{
    const QPointer<TransferTasks> tasks(&list);
    // A resume passes no callback and so keeps the one stored by the first run, which is how a
    // folder's unpacking still follows a paused upload.
    if (ended_)
        task->afterUpload = std::move(ended_);
    // The callback is copied out before the field is cleared, so it stays alive while it runs. It
    // is cleared on success or cancel, and kept after a pause or failure for the next run to call
    // again. As the task owns it, a callback holding the task strongly would keep both alive.
    const Ended ended = [task](const Status &outcome) {
        const Ended after = task->afterUpload;
        if (outcome || task->status.value() == TransferStatus::kCancelled)
            task->afterUpload = nullptr;
        if (after)
            after(outcome);
    };
    const QFileInfo local(task->localPath.value());
    const Token token = newRun(task);
    if (!local.isFile())
        return ended(fail(task, kUploadFailed, kNoLocalFile.arg(local.filePath())));
    if (!task->client)
        return ended(fail(task, kUploadFailed, kNoConnection));
    task->totalSize.set(local.size());
    const QString temporary = temporaryPath(task->remotePath.value(), local);
    task->client->stat(temporary, [tasks, task, token, temporary, ended](Result<SftpEntry> existing) {
        if (*token) {
            if (task->status.value() == TransferStatus::kCancelled)
                removeRemote(task, temporary);
            return ended(Status::failure(QString::fromUtf8(kStopped)));
        }
        const qint64 total = task->totalSize.value();
        // A failed stat is taken as no temporary file, so the upload begins at zero. With a total
        // of 1000, a temporary file of 400 bytes continues at 400, and one of 1200 starts over.
        qint64 offset = existing ? qint64(existing.value().size) : 0;
        qInfo().noquote() << QStringLiteral("remoteSize:%1---fm.fileSize:%2").arg(offset).arg(total);
        // A temporary file longer than the local file is not part of it: the upload starts over.
        if (offset > total)
            offset = 0;
        // Everything was sent before and only the rename is missing. An empty file is kept out of
        // this: 0 == 0 would hold even with no temporary file to rename, so it goes through send.
        if (total > 0 && offset == total) {
            qInfo().noquote() << kComplete;
            task->setTransferred(total);
            return replaceTarget(tasks, task, ended);
        }
        send(tasks, task, offset, ended);
    });
}

void TransferRuns::send(const QPointer<TransferTasks> &tasks, const Task &task, qint64 offset, const Ended &ended)
{
    // The connection may have closed while the stat was under way, so each step checks it again.
    if (!task->client)
        return ended(fail(task, kUploadFailed, kNoConnection));
    const QFileInfo local(task->localPath.value());
    const QString temporary = temporaryPath(task->remotePath.value(), local);
    const Token token = task->runToken;
    // From here a pause stops the run; while the task was waiting, the same click would have
    // started a new one.
    task->status.set(TransferStatus::kRunning);
    task->setTransferred(offset);
    task->client->upload(
        local.filePath(), temporary, progressOf(task, offset),
        [tasks, task, token, temporary, ended](Status sent) {
            // Stands before the test for the current run, which returns for a cancelled one. The
            // token must still be this run's, since a later run writes to a temporary file of the
            // same name.
            if (task->status.value() == TransferStatus::kCancelled && task->runToken == token)
                removeRemote(task, temporary);
            if (!current(task, token))
                return ended(Status::failure(QString::fromUtf8(kStopped)));
            if (!sent)
                return ended(fail(task, kUploadFailed, sent.error()));
            replaceTarget(tasks, task, ended);
        },
        token, quint64(offset));
}

// The target keeps its former content until the new one is whole. Both names are built again from
// the local file, so they match the file that was sent only while its size and time are unchanged.
void TransferRuns::replaceTarget(const QPointer<TransferTasks> &tasks, const Task &task, const Ended &ended)
{
    if (!task->client)
        return ended(fail(task, kUploadFailed, kNoConnection));
    const QFileInfo local(task->localPath.value());
    const Token token = task->runToken;
    task->client->replaceFile(temporaryPath(task->remotePath.value(), local), targetPath(task->remotePath.value(), local),
                              [tasks, task, token, ended](Status replaced) {
                                  if (!current(task, token))
                                      return ended(Status::failure(QString::fromUtf8(kStopped)));
                                  if (!replaced)
                                      return ended(fail(task, kUploadFailed, replaced.error()));
                                  // The status is kDone before the callback runs, so the callback
                                  // can tell a finished upload from a cancelled one.
                                  complete(tasks, task);
                                  ended({});
                              });
}

void TransferRuns::downFile(TransferTasks &list, const Task &task, const QString &downloadPath, Downloaded ended_)
{
    const QPointer<TransferTasks> tasks(&list);
    const Downloaded ended = ended_ ? std::move(ended_) : [](const Result<QString> &) {};
    const Token token = newRun(task);
    if (!task->client)
        return ended(Result<QString>::failure(fail(task, kDownloadFailed, kNoConnection).error()));
    const QString remote = task->remotePath.value();
    task->client->stat(remote, [tasks, task, token, remote, downloadPath, ended](Result<SftpEntry> found) {
        if (!current(task, token))
            return ended(Result<QString>::failure(QString::fromUtf8(kStopped)));
        if (!found)
            return ended(Result<QString>::failure(fail(task, kDownloadFailed, found.error()).error()));
        // Without a size there is no total to show progress against, so the download is not begun.
        if (!found.value().sizeKnown)
            return ended(Result<QString>::failure(fail(task, kDownloadFailed, kNoRemoteSize.arg(remote)).error()));
        if (!task->client)
            return ended(Result<QString>::failure(fail(task, kDownloadFailed, kNoConnection).error()));
        task->fileName.set(localNameOf(task->fileName.value()));
        task->totalSize.set(qint64(found.value().size));
        // With no download folder the name stays relative and is resolved against the working
        // folder.
        const QString local = downloadPath.isEmpty() ? task->fileName.value()
                                                     : QDir(downloadPath).filePath(task->fileName.value());
        // The part file lies beside its target, so the rename stays within one folder and an
        // unfinished download never bears the final name.
        const QString part = local + QString::fromLatin1(kPartSuffix);
        task->partPath = part;
        task->status.set(TransferStatus::kRunning);
        task->setTransferred(0);
        task->client->download(
            remote, part, progressOf(task, 0),
            [tasks, task, token, local, part, ended](Status received) {
                if (!current(task, token))
                    return ended(Result<QString>::failure(QString::fromUtf8(kStopped)));
                if (!received) {
                    // A download starts over from its first byte: what it has so far is of no use.
                    QFile::remove(part);
                    return ended(Result<QString>::failure(fail(task, kDownloadFailed, received.error()).error()));
                }
                if (Status moved = FileDurability::replace(part, local); !moved)
                    return ended(Result<QString>::failure(
                        fail(task, kDownloadFailed, kCannotReplaceLocal.arg(local, moved.error())).error()));
                task->setTransferred(task->totalSize.value());
                // A folder's archive is not the end of its transfer: the caller's callback unpacks
                // it and completes the task. The status is set before that callback, and in
                // kUnpacking a pause is ignored.
                if (task->isFolder.value() == 1)
                    task->status.set(TransferStatus::kUnpacking);
                else
                    complete(tasks, task);
                ended(local);
            },
            token);
    });
}

void TransferRuns::pauseOrResume(TransferTasks &tasks, const Task &task)
{
    switch (task->status.value()) {
    case TransferStatus::kDone:
    case TransferStatus::kCancelled:
    // Packing and unpacking cannot be continued: once their token is set, the job's end deletes
    // the archive.
    case TransferStatus::kPacking:
    case TransferStatus::kUnpacking:
        return;
    // What was uploaded stays on the host and afterUpload stays on the task, so a later run can go
    // on from both.
    case TransferStatus::kRunning:
        task->status.set(TransferStatus::kPaused);
        task->speed.set(0);
        if (task->runToken)
            *task->runToken = true;
        return;
    default:
        updateFile(tasks, task);
    }
}

// Whether the task was running is read before the status is overwritten, as it decides who cleans
// up: a live run does so in its own callback, else it is done here. The stored callback is emptied
// before it is called, so a stat answer arriving later finds none and cannot call it twice.
void TransferRuns::cancel(TransferTasks &tasks, const Task &task)
{
    // A task still packing has nothing on the host yet.
    const bool running = task->status.value() == TransferStatus::kRunning || task->status.value() == TransferStatus::kPacking;
    // Set before the token, so code that stops on the token finds a cancel and not a pause.
    task->status.set(TransferStatus::kCancelled);
    if (task->runToken)
        *task->runToken = true;
    tasks.remove(task);
    // A running upload removes its temporary file once its writes have stopped; any other has none open.
    if (task->isUpload() && !running && task->totalSize.value() >= 0)
        removeRemote(task, temporaryPath(task->remotePath.value(), QFileInfo(task->localPath.value())));
    // A paused or failed upload has no run to end: what would follow it hears of the cancel here.
    if (!running && task->afterUpload)
        std::exchange(task->afterUpload, nullptr)(Status::failure(QString::fromUtf8(kStopped)));
}
