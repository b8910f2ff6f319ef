#pragma once

#include "base/result.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One of the server's busiest processes as the process probe reports it.
struct TopProcess
{
    qint64 pid = 0;
    QString name;
    double cpu = 0;
    double mem = 0;
    std::optional<qint64> memUsage;
    std::optional<QString> cmdB64;
    std::optional<QString> exe;
    std::optional<QString> state;
    std::optional<qint64> threads;
    std::optional<qint64> ppid;
    std::optional<QString> user;
    std::optional<qint64> readBytes;
    std::optional<qint64> writeBytes;
    std::optional<qint64> fdCount;

    // pid, name, cpu and mem are required; any member of the wrong type fails the whole record.
    static Result<TopProcess> fromJson(const QJsonObject &map);
    // The command line, or "[解析失败]" when it is not base64 of UTF-8.
    QString decodedCmd() const;

    bool operator==(const TopProcess &) const = default;
};
