/*
 * Translates between a host's loosely typed extra values and typed serial settings, skipping
 * entries it does not recognise.
 */
#include "core/model/serial_params.h"

SerialParams SerialParams::of(const std::optional<StoreMap> &extraParams)
{
    SerialParams params;
    // The loop does not stop at a match, so for a duplicate key the last value of the right kind
    // wins.
    for (const StoreMapEntry &entry : extraParams.value_or(StoreMap())) {
        if (entry.key.kind() != StoreValue::Kind::Text)
            continue;
        if (entry.key.toText() == QLatin1String(kPortKey) && entry.value.kind() == StoreValue::Kind::Text)
            params.port = entry.value.toText();
        if (entry.key.toText() == QLatin1String(kBaudRateKey) && entry.value.kind() == StoreValue::Kind::Int)
            params.baudRate = entry.value.toInt();
    }
    return params;
}

StoreMap SerialParams::toMap() const
{
    // Written even when empty, unlike the rate.
    StoreMap map{{QString::fromLatin1(kPortKey), port}};
    if (baudRate)
        map.push_back({QString::fromLatin1(kBaudRateKey), *baudRate});
    return map;
}
