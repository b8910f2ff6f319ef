#pragma once

#include "core/ssh/ssh_failure.h"

#include <atomic>
#include <functional>
#include <variant>

// Repeats one non-blocking libssh step until it is done, so that every network wait of an attempt has a
// time-out and stops at once when the attempt is abandoned.
class SshStepRunner
{
public:
    SshStepRunner(const std::atomic_bool &abandoned, int timeoutMs) : m_abandoned(abandoned), m_timeoutMs(timeoutMs) {}

    // The step's last return code, or why the waiting stopped.
    std::variant<int, SshFailure> run(const std::function<int()> &step, int againCode) const;
    bool abandoned() const { return m_abandoned; }
    static SshFailure abandonedFailure();

private:
    const std::atomic_bool &m_abandoned;
    int m_timeoutMs;
};
