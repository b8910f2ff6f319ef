#pragma once

#include "base/result.h"

#include <functional>

// Runs the event loop until something has happened, as the window would while the user looks.
namespace EventWait {

constexpr int kSettleMs = 20000;

bool until(const std::function<bool()> &condition, int timeoutMs = kSettleMs);
// Starts a store call and waits for the status it reports.
Status forStatus(const std::function<void(std::function<void(Status)>)> &call);

} // namespace EventWait
