#pragma once

#include "core/model/network_rate.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One network interface of the server: its byte counters since the host started and its latest rates.
struct NetworkStat
{
    static constexpr int kHistory = 10;

    std::optional<QString> interface;
    std::optional<qint64> rxBytes;
    std::optional<qint64> txBytes;
    QList<NetworkRate> history;

    // A member of the wrong type leaves the entry without name and counters.
    static NetworkStat fromJson(const QJsonObject &map);
    // Appends the rate since previous, taken `seconds` earlier; nothing when either reading lacks a counter.
    // A counter that went backwards (the interface was reset) counts as no traffic.
    std::optional<NetworkRate> calculateRateAndUpdateHistory(const NetworkStat &previous, double seconds);

    bool operator==(const NetworkStat &) const = default;
};
