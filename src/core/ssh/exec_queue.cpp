#include "core/ssh/exec_queue.h"

#include <algorithm>

void ExecQueue::advance(ssh_session session)
{
    while (!m_waiting.empty() && m_budget.take()) {
        m_running.push_back(std::move(m_waiting.front()));
        m_waiting.pop_front();
    }
    // A partition, not remove_if: the finished jobs are still needed after they leave the list.
    const auto finished = std::stable_partition(m_running.begin(), m_running.end(),
                                                [session](const std::unique_ptr<ExecJob> &job) { return !job->advance(session); });
    std::vector<std::unique_ptr<ExecJob>> done;
    for (auto job = finished; job != m_running.end(); ++job)
        done.push_back(std::move(*job));
    m_running.erase(finished, m_running.end());
    for (std::unique_ptr<ExecJob> &job : done) {
        m_budget.giveBack();
        settle(std::move(job), !m_running.empty());
    }
}

// A server may still count channels we have closed, so a refusal while others are open is a
// wait for one of them; with none open it is the server's answer.
void ExecQueue::settle(std::unique_ptr<ExecJob> job, bool othersRunning)
{
    if (job->refusal().isEmpty()) {
        while (!m_held.empty()) {
            m_held.back()->retry();
            m_waiting.push_front(std::move(m_held.back()));
            m_held.pop_back();
        }
        return;
    }
    if (othersRunning)
        return m_held.push_back(std::move(job));
    job->fail(job->refusal());
}

void ExecQueue::failAll(const QString &reason)
{
    for (const std::unique_ptr<ExecJob> &job : m_running)
        job->fail(reason);
    for (const std::unique_ptr<ExecJob> &job : m_waiting)
        job->fail(reason);
    for (const std::unique_ptr<ExecJob> &job : m_held)
        job->fail(reason);
    for (std::size_t i = 0; i < m_running.size(); ++i)
        m_budget.giveBack();
    m_running.clear();
    m_waiting.clear();
    m_held.clear();
}
