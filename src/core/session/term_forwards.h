#pragma once

#include <functional>
#include <memory>

class ForwardModel;
class ForwardServiceLogic;

// The saved tunnels of one session's host: where they are kept and how one of them starts.
struct TermForwards
{
    explicit TermForwards(ForwardServiceLogic &forwardService) : forwardService(forwardService) {}

    ForwardServiceLogic &forwardService;
    std::function<void(const std::shared_ptr<ForwardModel> &forward)> startForward;
};
