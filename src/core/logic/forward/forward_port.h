#pragma once

#include "base/result.h"

#include <QString>

// A tunnel's port as the user typed it: decimal digits only, 1 to 65535.
class ForwardPort
{
public:
    static constexpr char kBadPort[] = "端口号必须是 1 到 65535 之间的整数";

    static Result<quint16> parse(const QString &text);
};
