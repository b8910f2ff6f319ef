#pragma once

#include "base/result.h"

#include <QString>

#include <functional>

// Where errors of work that nobody waits for end up. The shell installs the handler that
// prints and logs them; until then they are printed.
class ErrorHook
{
public:
    using Handler = std::function<void(const QString &error)>;

    // An empty handler puts the printing default back.
    static void setHandler(Handler handler);
    static void report(const QString &error);

    // Hands a status to the caller that waits for it, or a failure to the hook when none does.
    static void deliver(const std::function<void(Status)> &done, const Status &status);
};
