/*
 * Turns an exception escaping a callable into a hook call and a false return.
 */
#include "core/common/guarded_zone.h"

#include "platform/stack_trace.h"


bool GuardedZone::run(const std::function<void()> &work, Hook hook)
{
    try {
        work();
        return true;
    } catch (...) {
        hook(ErrorHooks::currentExceptionText(), StackTrace::capture());
    }
    return false;
}

bool GuardedZone::notify(const std::function<bool()> &deliver)
{
    // Stays false when `deliver` throws, so the event counts as unhandled.
    bool handled = false;
    run([&] { handled = deliver(); }, &ErrorHooks::reportToolkitError);
    return handled;
}
