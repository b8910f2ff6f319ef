#pragma once

#include <QObject>

#include <deque>
#include <functional>

// The file work of one collection: tasks run one at a time, in the order they were queued,
// each on its own turn of the event loop. Nothing in the store reads the data file after
// loading, so one serial chain gives both the ordered appends and the exclusive compaction.
// Destroying the queue drops the tasks that have not run.
class StoreIoQueue : public QObject
{
public:
    using Task = std::function<void()>;

    void enqueue(Task task);

private:
    void schedule();
    void runNext();

    std::deque<Task> m_tasks;
    bool m_scheduled = false;
};
