#include "core/logic/forward/forward_port.h"

#include <algorithm>

namespace {
// More digits than this cannot be a port, whatever they are.
constexpr qsizetype kMostDigits = 5;
constexpr uint kHighestPort = 65535;
} // namespace

Result<quint16> ForwardPort::parse(const QString &text)
{
    const bool digits = !text.isEmpty() && text.size() <= kMostDigits &&
                        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const uint port = digits ? text.toUInt() : 0;
    if (port == 0 || port > kHighestPort)
        return Result<quint16>::failure(QString::fromUtf8(kBadPort));
    return quint16(port);
}
