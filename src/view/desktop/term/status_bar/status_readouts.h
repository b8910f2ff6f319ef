#pragma once

#include "core/model/cpu_group.h"
#include "core/model/file_system_data.h"
#include "core/model/memory_model.h"
#include "core/model/network_rate.h"
#include "core/model/network_stat_model.h"

#include <QString>

#include <optional>

// The status bar's readout texts from the monitor's samples, with their placeholders. QtCore only.
class StatusReadouts
{
public:
    static constexpr char kNone[] = "-";
    static constexpr char kUnknownInterface[] = "unknown";

    static QString cpu(const std::optional<CpuGroup> &sample);
    static QString memory(const MemoryModel &sample);
    static QString rootFileSystem(const FileSystemData &sample);
    // The latest rates of the chosen interface: the named one, else the first; zero without interfaces or
    // history.
    static NetworkRate rates(const NetworkStatModel &sample, const QString &chosen);
    // A rate in whole bytes per second, as "1.50 KB/s".
    static QString rate(double bytesPerSecond);
    static QString interfaceName(const NetworkStat &stat);
};
