#pragma once

#include "core/model/cpu_core.h"

#include <QList>

// One CPU sample of the server: the whole machine and its cores, in the order the host printed them.
struct CpuGroup
{
    CpuCore avg{QStringLiteral("avg")};
    QList<CpuCore> cores;

    // "timestamp" must be a whole number and "avg" an object; other "cpu…" objects are the cores.
    static Result<CpuGroup> fromJson(const QJsonObject &map);

    bool operator==(const CpuGroup &) const = default;
};
