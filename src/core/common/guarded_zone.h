#pragma once

#include "core/common/error_hooks.h"

#include <QObject>

#include <concepts>
#include <functional>
#include <utility>

// Our slots, event handlers and queued tasks run inside this zone: an exception that escapes
// them is reported to the error hooks here, before it could unwind through Qt's own frames.
class GuardedZone
{
public:
    using Hook = void (*)(const QString &error, const QString &stackTrace);

    // False when an exception escaped `work` and went to `hook`.
    static bool run(const std::function<void()> &work, Hook hook = &ErrorHooks::reportZoneError);

    // `f` as a slot or callback that runs inside the zone.
    template <typename F>
    static auto wrap(F f)
    {
        return [f = std::move(f)]<typename... Args>(Args &&...args)
            requires std::invocable<F &, Args...>
        { run([&] { f(std::forward<Args>(args)...); }); };
    }

    // Runs `f` inside the zone from `context`'s event loop.
    template <typename F>
    static void post(QObject *context, F f)
    {
        QMetaObject::invokeMethod(context, wrap(std::move(f)), Qt::QueuedConnection);
    }

    // For the application object's notify(): the last stop for what got past our wrappers.
    static bool notify(const std::function<bool()> &deliver);
};
