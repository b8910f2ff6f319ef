#pragma once

#include "base/result.h"

#include <functional>
#include <memory>
#include <vector>

// Asynchronous steps run one after another: each starts once the one before has reported
// success; the first failure, or the success of the last, goes to done.
class StepSequence
{
public:
    using Done = std::function<void(Status)>;
    using Step = std::function<void(Done next)>;

    static void run(std::vector<Step> steps, Done done)
    {
        advance(std::make_shared<StepSequence>(std::move(steps), std::move(done)), {});
    }

    StepSequence(std::vector<Step> steps, Done done) : m_steps(std::move(steps)), m_done(std::move(done)) {}

private:
    // The sequence lives as long as the callback of its running step holds it.
    static void advance(const std::shared_ptr<StepSequence> &sequence, const Status &status)
    {
        if (!status || sequence->m_next == sequence->m_steps.size())
            return sequence->m_done(status);
        const Step &step = sequence->m_steps[sequence->m_next++];
        step([sequence](Status next) { advance(sequence, next); });
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    Done m_done;
};
