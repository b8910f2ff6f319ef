/*
 * Holds the state of a session's server monitoring: an owned timer and probe object, both null
 * until assigned, beside observable readings that observers can follow one by one.
 */
#pragma once

#include "core/common/observable.h"
#include "core/model/cpu_group.h"
#include "core/model/cpu_usage_point.h"
#include "core/model/file_system_data.h"
#include "core/model/memory_model.h"
#include "core/model/network_stat_model.h"
#include "core/model/top_processes.h"
#include "core/session/info_timer.h"
#include "core/session/monitor_probes.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// The server monitor of one session: its timer, its reads and the readings they publish.
struct TermMonitor
{
    using CpuHistory = QList<std::pair<QString, QList<CpuUsagePoint>>>;

    std::unique_ptr<InfoTimer> monitorTimer;
    int tick = 0;
    std::unique_ptr<MonitorProbes> probes;
    // Empty until a first value is set, so no reading yet can be told from a reading of zero.
    Observable<std::optional<CpuGroup>> cpu;
    Observable<CpuHistory> cpuHistory;
    Observable<TopProcesses> topProcesses;
    Observable<FileSystemData> fileSystem;
    Observable<MemoryModel> memory;
    Observable<NetworkStatModel> network;
    // Starts as a dash, as uname does, so there is something to show before the first reading.
    Observable<QString> uptimeText{QStringLiteral("-")};
    Observable<QString> selectedInterface;
    Observable<QString> uname{QStringLiteral("-")};
};
