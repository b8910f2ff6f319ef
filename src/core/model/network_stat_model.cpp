/*
 * Reads the interface list and links each snapshot to the one before it. Interfaces are matched by
 * name, not by position, so their order may change between readings. Call updateRates once on a
 * fresh snapshot, as every call appends another rate.
 */
#include "network_stat_model.h"

#include <QDebug>
#include <QJsonArray>

NetworkStatModel NetworkStatModel::fromJson(const QJsonObject &map)
{
    const QJsonValue list = map.value(QLatin1String("networkStat"));
    // An absent list is accepted silently; only a wrong kind is logged.
    if (list.isUndefined())
        return {};
    if (!list.isArray()) {
        qWarning().noquote() << QStringLiteral("Error parsing NetworkStatModel: networkStat is not a list");
        return {};
    }
    NetworkStatModel model;
    for (const QJsonValue &entry : list.toArray()) {
        if (!entry.isObject()) {
            qWarning().noquote() << QStringLiteral("Error parsing NetworkStatModel: an entry is not an object");
            // Drops the entries read so far. An object with wrong members is kept instead, as a
            // nameless entry that updateRates skips.
            return {};
        }
        model.networkStat.append(NetworkStat::fromJson(entry.toObject()));
    }
    return model;
}

void NetworkStatModel::updateRates(const NetworkStatModel &previous, double seconds)
{
    for (NetworkStat &stat : networkStat) {
        if (!stat.interface)
            continue;
        const NetworkStat *before = previous.find(*stat.interface);
        if (!before)
            continue;
        // Must precede the calculation, which appends to this list; copying afterwards would lose
        // the new rate. Without a usable rate the old history still carries over.
        stat.history = before->history;
        stat.calculateRateAndUpdateHistory(*before, seconds);
    }
}

const NetworkStat *NetworkStatModel::find(const QString &interface) const
{
    for (const NetworkStat &stat : networkStat) {
        // An entry without a name never equals a text, even an empty one; with duplicate names the
        // first wins.
        if (stat.interface == interface)
            return &stat;
    }
    return nullptr;
}
