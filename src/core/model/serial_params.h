#pragma once

#include "core/storage/store_value.h"

#include <QString>

#include <optional>

// The port and line speed a serial host keeps in its extra values: "comPort" as text, "baudRate"
// as a whole number. A value missing or of another kind reads as absent; the editor and the
// session each fill in their own default rate.
struct SerialParams
{
    static constexpr char kPortKey[] = "comPort";
    static constexpr char kBaudRateKey[] = "baudRate";

    QString port;
    std::optional<qint64> baudRate;

    static SerialParams of(const std::optional<StoreMap> &extraParams);
    StoreMap toMap() const;
};
