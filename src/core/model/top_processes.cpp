/*
 * Parses the list of process records in the order received, handing each object to
 * TopProcess::fromJson. Parsing is all or nothing: the first bad entry fails the whole list with
 * its error, and records already read are dropped.
 */
#include "top_processes.h"

#include <QJsonArray>

Result<TopProcesses> TopProcesses::fromJson(const QJsonObject &map)
{
    const QJsonValue list = map.value(QLatin1String("top_processes"));
    if (!list.isArray())
        return Result<TopProcesses>::failure(QStringLiteral("top_processes is not a list"));
    TopProcesses top;
    for (const QJsonValue &entry : list.toArray()) {
        if (!entry.isObject())
            return Result<TopProcesses>::failure(QStringLiteral("a top process is not an object"));
        Result<TopProcess> process = TopProcess::fromJson(entry.toObject());
        if (!process)
            return Result<TopProcesses>::failure(process.error());
        top.processes.append(process.value());
    }
    return top;
}
