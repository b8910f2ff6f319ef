/*
 * Turns the raw output of the monitor scripts into the session's monitor values. Most readings
 * pass through jsonObject() and then a model's own fromJson(); the uptime is a bare number.
 * Parsing comes before the first set(), so an early return leaves the old values standing. CPU,
 * memory and network also need the current value, for their history or their rates.
 */
#include "monitor_readings.h"

#include "core/session/term_monitor.h"
#include "core/storage/strict_utf8.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kLessThanAnHour = QStringLiteral("不满一个小时");
const QString kHours = QStringLiteral(" 小时");
const QString kDays = QStringLiteral(" 天");

// Decodes strictly before parsing, so damaged bytes fail instead of turning into replacement
// characters inside names. Empty output and a top-level array fail too, since only an object is
// accepted.
Result<QJsonObject> jsonObject(const QByteArray &output)
{
    const std::optional<QString> text = decodeStrictUtf8(output);
    if (!text)
        return Result<QJsonObject>::failure(QStringLiteral("the output is not valid UTF-8"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (!document.isObject())
        return Result<QJsonObject>::failure(QStringLiteral("the output is not a JSON object: ") + error.errorString());
    return document.object();
}

// Creates the series on a key's first appearance. One point is added per call, so removing one is
// enough to hold the limit: the 61st point pushes out the first.
void addPoint(TermMonitor::CpuHistory &history, const QString &key, CpuUsagePoint point)
{
    auto it = std::find_if(history.begin(), history.end(), [&key](const auto &entry) { return entry.first == key; });
    if (it == history.end())
        it = history.insert(history.end(), {key, {}});
    it->second.append(point);
    if (it->second.size() > MonitorReadings::kCpuPoints)
        it->second.removeFirst();
}

} // namespace

// Whole hours only, the rest is cut off: 3599 seconds give the "less than an hour" text, 88200
// give "1 天" and 93784 give "1 天 2 小时".
QString MonitorReadings::uptimeText(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds % 86400 / 3600;
    if (days == 0)
        return hours == 0 ? kLessThanAnHour : QString::number(hours) + kHours;
    if (hours == 0)
        return QString::number(days) + kDays;
    return QString::number(days) + kDays + ' ' + QString::number(hours) + kHours;
}

Status MonitorReadings::applyUptime(TermMonitor &monitor, const QByteArray &output)
{
    bool ok = false;
    // Trimming removes the line break awk prints. Empty output or a decimal number fails the
    // conversion.
    const qint64 seconds = QString::fromUtf8(output).trimmed().toLongLong(&ok);
    if (!ok)
        return Status::failure(QStringLiteral("the uptime is not a whole number"));
    monitor.uptimeText.set(uptimeText(seconds));
    return {};
}

Status MonitorReadings::applyCpu(TermMonitor &monitor, const QByteArray &output, qint64 nowSeconds)
{
    const Result<QJsonObject> json = jsonObject(output);
    if (!json)
        return Status::failure(json.error());
    const Result<CpuGroup> group = CpuGroup::fromJson(json.value());
    if (!group)
        return Status::failure(group.error());
    // Works on a copy, so the published history is replaced only once it has all points of this
    // sample and is sorted.
    TermMonitor::CpuHistory history = monitor.cpuHistory.value();
    for (const CpuCore &core : group.value().cores)
        addPoint(history, core.key, {nowSeconds, core.usage});
    addPoint(history, group.value().avg.key, {nowSeconds, group.value().avg.usage});
    // Puts "avg" first and the other keys in plain text order, in which "cpu10" comes before
    // "cpu2".
    std::sort(history.begin(), history.end(), [](const auto &a, const auto &b) {
        const bool aAvg = a.first == QLatin1String("avg");
        const bool bAvg = b.first == QLatin1String("avg");
        return aAvg != bAvg ? aAvg : a.first < b.first;
    });
    monitor.cpu.set(group.value());
    monitor.cpuHistory.set(std::move(history));
    return {};
}

Status MonitorReadings::applyMemory(TermMonitor &monitor, const QByteArray &output)
{
    const Result<QJsonObject> json = jsonObject(output);
    if (!json)
        return Status::failure(json.error());
    MemoryModel memory = MemoryModel::fromJson(json.value());
    // The old history has to be taken over before addUsage(); assigned afterwards, it would
    // overwrite what that call recorded.
    memory.usageHistory = monitor.memory.value().usageHistory;
    memory.addUsage(memory.usagePercent());
    monitor.memory.set(std::move(memory));
    return {};
}

Status MonitorReadings::applyDisk(TermMonitor &monitor, const QByteArray &output)
{
    const Result<QJsonObject> json = jsonObject(output);
    if (!json)
        return Status::failure(json.error());
    monitor.fileSystem.set(FileSystemData::fromJson(json.value()));
    return {};
}

Status MonitorReadings::applyNetwork(TermMonitor &monitor, const QByteArray &output, double secondsSincePrevious)
{
    const Result<QJsonObject> json = jsonObject(output);
    if (!json)
        return Status::failure(json.error());
    NetworkStatModel network = NetworkStatModel::fromJson(json.value());
    // The rates compare against the snapshot still held by the monitor, so this must run before
    // set() replaces it.
    network.updateRates(monitor.network.value(), secondsSincePrevious);
    monitor.network.set(std::move(network));
    return {};
}

Status MonitorReadings::applyProcesses(TermMonitor &monitor, const QByteArray &output)
{
    const Result<QJsonObject> json = jsonObject(output);
    if (!json)
        return Status::failure(json.error());
    const Result<TopProcesses> top = TopProcesses::fromJson(json.value());
    if (!top)
        return Status::failure(top.error());
    monitor.topProcesses.set(top.value());
    return {};
}
