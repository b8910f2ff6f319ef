#include "core/ssh/exec_queue.h"

#include <algorithm>

void ExecQueue::advance(ssh_session session)
{
    while (!m_waiting.empty() && m_budget.take()) {
        m_running.push_back(std::move(m_waiting.front()));
        m_waiting.pop_front();
    }
    const auto finished = std::remove_if(m_running.begin(), m_running.end(),
                                         [session](const std::unique_ptr<ExecJob> &job) { return job->advance(session); });
    for (auto job = finished; job != m_running.end(); ++job)
        m_budget.giveBack();
    m_running.erase(finished, m_running.end());
}

void ExecQueue::failAll(const QString &reason)
{
    for (const std::unique_ptr<ExecJob> &job : m_running)
        job->fail(reason);
    for (const std::unique_ptr<ExecJob> &job : m_waiting)
        job->fail(reason);
    for (std::size_t i = 0; i < m_running.size(); ++i)
        m_budget.giveBack();
    m_running.clear();
    m_waiting.clear();
}
