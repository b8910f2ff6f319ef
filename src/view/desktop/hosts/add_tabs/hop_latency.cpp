/*
 * Turns a probe result into the text and colour of a latency line.
 */
#include "view/desktop/hosts/add_tabs/hop_latency.h"

#include "view/look/custom_app_theme.h"

#include <QObject>

namespace {
constexpr char kUnmeasured[] = "延迟: -";
constexpr char kMeasuring[] = "延迟: 检测中...";
constexpr char kTimeout[] = "延迟: 超时";
constexpr char kMeasured[] = "延迟: %1 ms";

// Both limits belong to the better colour: 60 is green, 61 and 150 are orange, 151 is red. Expects
// a value of zero or more.
QColor colorOf(int milliseconds)
{
    if (milliseconds <= HopLatency::kFastMs)
        return QColor::fromRgba(HopLatency::kGreen);
    if (milliseconds <= HopLatency::kSlowMs)
        return QColor::fromRgba(HopLatency::kOrange);
    return QColor::fromRgba(CustomAppTheme::kRed);
}
} // namespace

HopLatency HopLatency::unmeasured()
{
    return {QObject::tr(kUnmeasured), QColor()};
}

HopLatency HopLatency::of(std::optional<int> milliseconds)
{
    if (!milliseconds)
        return {QObject::tr(kMeasuring), QColor::fromRgba(CustomAppTheme::kGrey)};
    // Negative values must be caught before colorOf(), which would paint -1 green as a fast reply.
    if (*milliseconds < 0)
        return {QObject::tr(kTimeout), QColor::fromRgba(CustomAppTheme::kRed)};
    return {QObject::tr(kMeasured).arg(*milliseconds), colorOf(*milliseconds)};
}
