#pragma once

#include "core/net/latency_probe.h"

#include <QObject>
#include <QString>

// The latency of a host's address for the host list and the jump-host tab. An address that is
// not a plain host name or IP address never reaches the ping tool: it counts as no reply.
namespace HostLatency {
// `done` runs once, later, from the event loop, unless `context` is destroyed first.
void measure(const QString &address, QObject *context, LatencyProbe::Done done);
}
