/*
 * Reads the byte counters of one interface and turns two readings into a rate. The counters stay
 * optional, so a rate is made only when both readings have both of them. Each new rate joins a
 * short history that drops its oldest entry.
 */
#include "network_stat.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

bool wholeOrMissing(const QJsonValue &value)
{
    // Only an absent member counts as missing; a JSON null is neither undefined nor a double and
    // so rejects the entry.
    return value.isUndefined() || (value.isDouble() && std::trunc(value.toDouble()) == value.toDouble());
}

double rate(qint64 now, qint64 before, double seconds)
{
    // From 3000 to 5000 bytes in 2 seconds is 1000; from 5000 to 100 would be negative and becomes
    // 0.
    return std::max(0.0, double(now - before) / seconds);
}

} // namespace

NetworkStat NetworkStat::fromJson(const QJsonObject &map)
{
    const QJsonValue name = map.value(QLatin1String("interface"));
    const QJsonValue rx = map.value(QLatin1String("rxBytes"));
    const QJsonValue tx = map.value(QLatin1String("txBytes"));
    // All three are checked before any is assigned, so a rejected entry carries nothing over.
    if (!(name.isUndefined() || name.isString()) || !wholeOrMissing(rx) || !wholeOrMissing(tx)) {
        qWarning().noquote() << QStringLiteral("Error parsing NetworkStat: a member has the wrong type");
        return {};
    }
    NetworkStat stat;
    if (name.isString())
        stat.interface = name.toString();
    if (!rx.isUndefined())
        stat.rxBytes = qint64(rx.toDouble());
    if (!tx.isUndefined())
        stat.txBytes = qint64(tx.toDouble());
    return stat;
}

std::optional<NetworkRate> NetworkStat::calculateRateAndUpdateHistory(const NetworkStat &previous, double seconds)
{
    // Also guards the division against an interval of 0 or less; history is left untouched in
    // these cases.
    if (!rxBytes || !txBytes || !previous.rxBytes || !previous.txBytes || seconds <= 0)
        return std::nullopt;
    const NetworkRate latest{rate(*rxBytes, *previous.rxBytes, seconds), rate(*txBytes, *previous.txBytes, seconds)};
    history.append(latest);
    if (history.size() > kHistory)
        history.removeFirst();
    return latest;
}
