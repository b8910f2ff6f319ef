#pragma once

#include "core/model/network_stat.h"

// Network statistics of the server, one entry per interface in the order the host printed them.
struct NetworkStatModel
{
    QList<NetworkStat> networkStat;

    // A missing list is empty; a malformed one is empty too.
    static NetworkStatModel fromJson(const QJsonObject &map);
    // Rates against the previous snapshot, read `seconds` earlier; each interface keeps the history it had
    // there. An interface new since then has no rate yet.
    void updateRates(const NetworkStatModel &previous, double seconds);
    const NetworkStat *find(const QString &interface) const;

    bool operator==(const NetworkStatModel &) const = default;
};
