#include "platform/ping_command.h"

#include <QRegularExpression>

namespace {

// "time=12ms TTL=55", "time<1ms TTL=55", "时间=12ms TTL=55": the wording follows the system
// language, the figures and "TTL=" do not.
const QRegularExpression kReply(QStringLiteral(R"([=<]\s*(\d+)\s*ms\s+TTL=)"),
                                QRegularExpression::CaseInsensitiveOption);

} // namespace

namespace PingCommand {

QStringList arguments(const QString &address)
{
    return {QStringLiteral("-w"), QString::number(kTimeoutMs), QStringLiteral("-i"), QString::number(kTtl),
            QStringLiteral("-4"), QStringLiteral("-n"), QStringLiteral("1"), address};
}

std::optional<int> latency(const QByteArray &output)
{
    const QString text = QString::fromLocal8Bit(output);
    if (const QRegularExpressionMatch reply = kReply.match(text); reply.hasMatch())
        return std::max(reply.captured(1).toInt(), 1);
    // With one request whatever else the tool printed is its time-out or error result.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return -1;
}

}
