#include "core/logic/transfer/transfer_tasks.h"

#include "core/common/toast.h"
#include "core/ssh/ssh_connection.h"

#include <QDebug>
#include <QFile>

void TransferTasks::add(Task task)
{
    if (SshConnection *client = task->client) {
        // Weak: a task that has left the list keeps no watch alive.
        const std::weak_ptr<FileManager> watched = task;
        const auto ended = [watched](const QString &reason) {
            if (const Task alive = watched.lock())
                connectionEnded(alive, reason);
        };
        const QString closed = QString::fromUtf8(kConnectionEnded);
        connect(client, &SshConnection::failed, this,
                [ended, closed](const SshFailure &failure) { ended(closed + QStringLiteral(": ") + failure.reason()); });
        connect(client, &SshConnection::closed, this, [ended, closed] { ended(closed); });
        connect(client, &QObject::destroyed, this, [ended, closed] { ended(closed); });
    }
    tasks.append(std::move(task));
}

// Nothing more comes back from a connection once it ends, so whatever the task waited for is over.
void TransferTasks::connectionEnded(const Task &task, const QString &reason)
{
    const int status = task->status.value();
    const bool underWay = status == TransferStatus::kRunning || status == TransferStatus::kPacking ||
                          (status == TransferStatus::kWaiting && task->runToken && !*task->runToken);
    if (!underWay)
        return;
    if (task->runToken)
        *task->runToken = true;
    qWarning().noquote() << task->fileName.value() << reason;
    task->speed.set(0);
    task->error.set(reason);
    task->status.set(TransferStatus::kWaiting);
    // A download starts over, so its bytes so far are of no use; an upload's stay on the host to go on from.
    if (!task->isUpload() && !task->partPath.isEmpty())
        QFile::remove(task->partPath);
}

void TransferTasks::remove(const Task &task)
{
    const qsizetype at = tasks.value().indexOf(task);
    if (at >= 0)
        tasks.removeAt(at);
}

void TransferTasks::clearFinished()
{
    QList<Task> kept;
    for (const Task &task : tasks.value())
        if (!task->isFinished())
            kept.append(task);
    tasks.assign(std::move(kept));
}

QList<TransferTasks::Task> TransferTasks::unfinished() const
{
    QList<Task> open;
    for (const Task &task : tasks.value())
        if (!task->isFinished())
            open.append(task);
    return open;
}

void TransferTasks::completed()
{
    if (!unfinished().isEmpty())
        return;
    emit allDone();
    Toast::show(QString::fromUtf8(kAllDoneTitle), QString::fromUtf8(kAllDoneText), Toast::Kind::Success);
}
