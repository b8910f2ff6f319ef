#include "platform/ping_command.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// iputils and busybox: "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms".
const QRegularExpression kReply(QStringLiteral(R"(\btime[=<]\s*([0-9]+(?:\.[0-9]+)?)\s*ms\b)"));
// "From 10.0.0.1 icmp_seq=1 Destination Host Unreachable", a TTL exceeded and the like.
const QRegularExpression kErrorReply(QStringLiteral(R"(^From\s)"));
// The summary stands for a time-out when nothing came before it.
const QRegularExpression kSummary(QStringLiteral(R"(^\d+ packets transmitted)"));
// The tool names itself as it was started, "ping" or a full path.
const QRegularExpression kUnknownName(QStringLiteral(
    R"(^\S*ping: .*(Name or service not known|unknown host|Temporary failure in name resolution|No address associated with hostname))"));

std::optional<int> lineResult(const QString &line)
{
    if (const QRegularExpressionMatch reply = kReply.match(line); reply.hasMatch()) {
        // Whole milliseconds are cut, not rounded; a sub-millisecond reply still is a reply.
        const int whole = static_cast<int>(std::floor(reply.captured(1).toDouble()));
        return std::max(whole, 1);
    }
    if (kErrorReply.match(line).hasMatch() || kSummary.match(line).hasMatch() || kUnknownName.match(line).hasMatch())
        return -1;
    return std::nullopt;
}

} // namespace

namespace PingCommand {

QStringList arguments(const QString &address)
{
    // -W counts seconds; "--" ends the options, so an address starting with "-" stays an address.
    return {QStringLiteral("-4"), QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"),
            QStringLiteral("-W"), QString::number(kTimeoutMs / 1000), QStringLiteral("-t"),
            QString::number(kTtl), QStringLiteral("--"), address};
}

std::optional<int> latency(const QByteArray &output)
{
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (const std::optional<int> result = lineResult(line.trimmed()))
            return result;
    }
    return std::nullopt;
}

}
