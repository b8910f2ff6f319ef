#include "core/logic/transfer/transfer_tasks.h"

#include "core/common/toast.h"

void TransferTasks::add(Task task)
{
    tasks.append(std::move(task));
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
