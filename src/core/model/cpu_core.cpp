/*
 * Reads one CPU line by pairing each JSON name with the field it fills. The first value that is
 * absent or not a number fails the whole line, with a message such as "cpu0.idle is not a number".
 */
#include "cpu_core.h"

Result<CpuCore> CpuCore::fromJson(const QString &key, const QJsonObject &map)
{
    CpuCore core{key};
    for (auto [name, field] : {std::pair{"user", &core.user}, std::pair{"system", &core.system},
                               std::pair{"idle", &core.idle}, std::pair{"usage", &core.usage}}) {
        const QJsonValue value = map.value(QLatin1String(name));
        if (!value.isDouble())
            return Result<CpuCore>::failure(QStringLiteral("%1.%2 is not a number").arg(key, QLatin1String(name)));
        *field = value.toDouble();
    }
    return core;
}
