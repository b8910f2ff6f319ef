#pragma once

#include "core/common/observable_list.h"
#include "core/model/file_manager.h"

#include <QObject>

#include <memory>

// The transfer tasks of all sessions in the order they were added. Tasks stay until they are cancelled or
// cleared as finished; the list belongs to no session.
class TransferTasks : public QObject
{
    Q_OBJECT

public:
    static constexpr char kAllDoneTitle[] = "传输完毕";
    static constexpr char kAllDoneText[] = "所有任务已传输完毕";
    static constexpr char kConnectionEnded[] = "会话的连接已断开";

    using Task = std::shared_ptr<FileManager>;

    // A task whose connection ends while it runs or waits for the host fails at once with the reason.
    void add(Task task);
    void remove(const Task &task);
    void clearFinished();
    // Every task whose status is not done.
    QList<Task> unfinished() const;
    // After a task reached done: when none is left unfinished, says so (toast and allDone).
    void completed();

    ObservableList<Task> tasks;

private:
    static void connectionEnded(const Task &task, const QString &reason);

signals:
    // The last unfinished task has ended; a shown listing refreshes.
    void allDone();
};
