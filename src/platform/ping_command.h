#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// One latency probe with the system ping tool: one IPv4 echo request, 2000 ms, TTL 255. The
// address always travels as one argument of its own, so no character of it becomes an option
// or a command.
namespace PingCommand {
inline constexpr int kTimeoutMs = 2000;
inline constexpr int kTtl = 255;

// The tool's name, found on the search path.
inline constexpr QLatin1StringView kProgram{"ping"};
// A host name or an IPv4 or IPv6 address and nothing else: what may be handed to the tool. The
// Windows tool knows no end of its options, so this is what keeps an address from being one.
bool isPlainAddress(const QString &address);
QStringList arguments(const QString &address);
// The first result of the tool's output (read with LC_ALL=C where that applies): a reply's
// round trip in whole milliseconds, at least 1; -1 for a result without a round trip
// (time-out, unreachable, unknown name). Nothing when the output holds no result at all.
std::optional<int> latency(const QByteArray &output);
}
