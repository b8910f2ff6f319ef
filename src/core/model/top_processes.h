#pragma once

#include "core/model/top_process.h"

#include <QList>

// The server's busiest processes, the busiest first.
struct TopProcesses
{
    QList<TopProcess> processes;

    // "top_processes" must be a list of valid records.
    static Result<TopProcesses> fromJson(const QJsonObject &map);

    bool operator==(const TopProcesses &) const = default;
};
