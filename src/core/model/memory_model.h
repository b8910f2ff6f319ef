#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A memory snapshot of the server in KB; a value the host did not send is missing.
struct MemoryModel
{
    static constexpr int kHistory = 10;

    std::optional<qint64> total = 0;
    std::optional<qint64> free = 0;
    std::optional<qint64> used = 0;
    std::optional<qint64> buffCache = 0;
    std::optional<qint64> swapTotal = 0;
    std::optional<qint64> swapUsed = 0;
    std::optional<qint64> swapFree = 0;
    QList<int> usageHistory;

    // Without a "memory" object every value is missing; a value that is not a whole number is missing.
    static MemoryModel fromJson(const QJsonObject &map);
    // used ÷ total in whole percent, truncated; 0 when either is missing or total is 0.
    int usagePercent() const;
    void addUsage(int percent);
    static QString formatSize(std::optional<qint64> kb);

    bool operator==(const MemoryModel &) const = default;
};
