/*
 * Keeps itself going: enqueue posts runNext, which posts the next, and m_scheduled allows one post
 * at a time, so runNext finds a task.
 */
#include "core/storage/store_io_queue.h"

void StoreIoQueue::enqueue(Task task)
{
    m_tasks.push_back(std::move(task));
    schedule();
}

void StoreIoQueue::schedule()
{
    if (m_scheduled || m_tasks.empty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] { runNext(); }, Qt::QueuedConnection);
}

void StoreIoQueue::runNext()
{
    m_scheduled = false;
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    task();
    schedule();
}
