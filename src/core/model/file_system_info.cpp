/*
 * Builds a row from JSON text members, checking the type of all six before converting, so a wrong
 * type cannot leave a half-filled row.
 */
#include "file_system_info.h"

FileSystemInfo FileSystemInfo::fromJson(const QJsonObject &map)
{
    for (const char *key : {"fs", "type", "size", "available", "percent", "mount"}) {
        const QJsonValue value = map.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            return {};
    }
    const auto text = [&map](const char *key) { return map.value(QLatin1String(key)).toString(); };
    // toLongLong gives 0 for text that is no whole number, such as "12.5".
    const auto number = [&text](const char *key) { return text(key).toLongLong(); };
    return {text("fs"), text("type"), number("size"), number("available"), text("percent"), text("mount")};
}
