#pragma once

#include "base/result.h"

#include <functional>

// Tells the user that a write they asked for failed, in an error toast naming the cause. The
// repositories leave their lists as the file holds them, so nothing else is to be undone.
class SaveFailure
{
public:
    static constexpr char kTitle[] = "保存失败";

    // Nothing on success.
    static void show(const Status &status);
    // A callback that shows a failure, then hands the status on.
    static std::function<void(Status)> told(std::function<void(Status)> done = {});
    // The same for a caller that only asks whether the write went through.
    static std::function<void(Status)> toldThen(std::function<void(bool stored)> stored);
};
