#include "size_formatter.h"

#include <array>

namespace {
constexpr std::array<const char *, 4> kUnits{"B", "KB", "MB", "GB"};
constexpr int kStep = 1024;
} // namespace

QString SizeFormatter::formatSize(qint64 amount, int decimals, Unit countedIn)
{
    size_t unit = countedIn == Unit::Byte ? 0 : 1;
    if (amount < kStep)
        return QStringLiteral("%1 %2").arg(amount).arg(QLatin1String(kUnits[unit]));
    // Steps of 1024 are exact in a double, so each unit reads as one division would give it.
    double value = double(amount);
    while (value >= kStep && unit + 1 < kUnits.size()) {
        value /= kStep;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(kUnits[unit]));
}
