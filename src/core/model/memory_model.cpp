/*
 * Reads a memory snapshot from JSON and derives a usage percentage from it. Counters that cannot
 * be read stay missing instead of becoming 0, and the calculations handle that case themselves.
 * The usage history is not part of the JSON; it grows only through addUsage.
 */
#include "memory_model.h"

#include "size_formatter.h"

#include <QDebug>

#include <cmath>

namespace {

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    // An absent member is not a double either, so it also ends as missing; 2048.0 passes and 0.5
    // does not.
    if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
        return std::nullopt;
    return qint64(value.toDouble());
}

} // namespace

MemoryModel MemoryModel::fromJson(const QJsonObject &map)
{
    const QJsonValue memory = map.value(QLatin1String("memory"));
    if (!memory.isObject()) {
        qWarning().noquote() << QStringLiteral("Error parsing MemoryModel: Missing 'memory' key in JSON");
        // The empty values are spelled out because a default MemoryModel holds zeros, which would
        // look like a real reading.
        return MemoryModel{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, {}};
    }
    const QJsonObject values = memory.toObject();
    MemoryModel model;
    model.total = wholeNumber(values.value(QLatin1String("total")));
    model.free = wholeNumber(values.value(QLatin1String("free")));
    model.used = wholeNumber(values.value(QLatin1String("used")));
    model.buffCache = wholeNumber(values.value(QLatin1String("buffcache")));
    model.swapTotal = wholeNumber(values.value(QLatin1String("swapTotal")));
    model.swapUsed = wholeNumber(values.value(QLatin1String("swapUsed")));
    model.swapFree = wholeNumber(values.value(QLatin1String("swapFree")));
    return model;
}

int MemoryModel::usagePercent() const
{
    // Tested before the division, which needs both values and a total other than 0.
    if (!used || !total || *total == 0)
        return 0;
    // The cast drops the fraction: 3 used of 8 is 37.5 and gives 37.
    return int(double(*used) / double(*total) * 100.0);
}

void MemoryModel::addUsage(int percent)
{
    usageHistory.append(percent);
    // At most one value is added per call, so removing one keeps the list at kHistory; the
    // eleventh pushes out the first.
    if (usageHistory.size() > kHistory)
        usageHistory.removeFirst();
}

QString MemoryModel::formatSize(std::optional<qint64> kb)
{
    // A missing value is shown as size 0.
    return SizeFormatter::formatSize(kb.value_or(0), 2, SizeFormatter::Unit::Kilobyte);
}
