#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/exec_job.h"

#include <deque>
#include <memory>
#include <vector>

// Commands waiting for a channel and those running, in the order they were asked for.
class ExecQueue
{
public:
    explicit ExecQueue(ChannelBudget &budget) : m_budget(budget) {}

    void add(std::unique_ptr<ExecJob> job) { m_waiting.push_back(std::move(job)); }
    void advance(ssh_session session);
    void failAll(const QString &reason);
    bool busy() const { return !m_waiting.empty() || !m_running.empty() || !m_held.empty(); }

private:
    void settle(std::unique_ptr<ExecJob> job, bool othersRunning);

    ChannelBudget &m_budget;
    std::deque<std::unique_ptr<ExecJob>> m_waiting;
    std::vector<std::unique_ptr<ExecJob>> m_running;
    // Refused by the server while other channels were open: tried again when one closes.
    std::deque<std::unique_ptr<ExecJob>> m_held;
};
