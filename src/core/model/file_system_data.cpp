/*
 * Reads the "fsSize" array into rows and finds the root one by scanning them in order.
 */
#include "file_system_data.h"

#include <QJsonArray>

FileSystemData FileSystemData::fromJson(const QJsonObject &map)
{
    const QJsonValue list = map.value(QLatin1String("fsSize"));
    if (!list.isArray())
        return {};
    FileSystemData data;
    for (const QJsonValue &entry : list.toArray()) {
        // One entry that is not an object discards the rows already read, so callers get the whole
        // list or an empty one.
        if (!entry.isObject())
            return {};
        data.fsSize.append(FileSystemInfo::fromJson(entry.toObject()));
    }
    return data;
}

std::optional<FileSystemInfo> FileSystemData::getRoot() const
{
    for (const FileSystemInfo &info : fsSize) {
        if (info.mount == QLatin1String("/"))
            return info;
    }
    return std::nullopt;
}
