/*
 * Turns one JSON sample into a CpuGroup: it checks the timestamp, reads the required "avg" line,
 * then gathers the cores, each through CpuCore::fromJson. The first failure ends the read, so no
 * partial group is returned.
 */
#include "cpu_group.h"

#include <cmath>

Result<CpuGroup> CpuGroup::fromJson(const QJsonObject &map)
{
    const QJsonValue timestamp = map.value(QLatin1String("timestamp"));
    // The timestamp is only checked, not kept: 12.0 passes, while 12.5, a text or an absent member
    // fails.
    if (!timestamp.isDouble() || std::trunc(timestamp.toDouble()) != timestamp.toDouble())
        return Result<CpuGroup>::failure(QStringLiteral("timestamp is not a whole number"));
    const QJsonValue avg = map.value(QLatin1String("avg"));
    if (!avg.isObject())
        return Result<CpuGroup>::failure(QStringLiteral("avg is not an object"));
    Result<CpuCore> avgCore = CpuCore::fromJson(QStringLiteral("avg"), avg.toObject());
    if (!avgCore)
        return Result<CpuGroup>::failure(avgCore.error());
    CpuGroup group;
    group.avg = avgCore.value();
    // QJsonObject sorts its keys, so the cores come in the order of their names as text.
    for (auto it = map.begin(); it != map.end(); ++it) {
        // A "cpu" member that is no object is skipped, but an object with a bad value fails the
        // sample.
        if (!it.key().startsWith(QLatin1String("cpu")) || !it.value().isObject())
            continue;
        Result<CpuCore> core = CpuCore::fromJson(it.key(), it.value().toObject());
        if (!core)
            return Result<CpuGroup>::failure(core.error());
        group.cores.append(core.value());
    }
    return group;
}
