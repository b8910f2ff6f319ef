/*
 * Sends plain addresses to the shared LatencyProbe and answers others with -1.
 */
#include "view/desktop/hosts/host_latency.h"

#include "core/common/locator.h"
#include "platform/ping_command.h"

#include <QTimer>

namespace HostLatency {

void measure(const QString &address, QObject *context, LatencyProbe::Done done)
{
    if (PingCommand::isPlainAddress(address))
        return Locator::getOrPut<LatencyProbe>().measure(address, context, std::move(done));
    // The zero timer makes this answer arrive after measure has returned, too.
    QTimer::singleShot(0, context, [done = std::move(done)] { done(LatencyProbe::Outcome{-1, false}); });
}

}
