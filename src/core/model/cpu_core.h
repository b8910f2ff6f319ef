#pragma once

#include "base/result.h"

#include <QJsonObject>
#include <QString>

// One line of the CPU probe: the whole machine ("avg") or one core, in percent with the host's one decimal.
struct CpuCore
{
    QString key;
    double user = 0;
    double system = 0;
    double idle = 0;
    double usage = 0;

    // All four values must be numbers.
    static Result<CpuCore> fromJson(const QString &key, const QJsonObject &map);

    bool operator==(const CpuCore &) const = default;
};
