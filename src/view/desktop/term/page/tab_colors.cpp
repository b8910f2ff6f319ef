/*
 * Works out tab colours from the session's status, the active, hovered and dark flags and the
 * palette. In background and text the order of the early returns is the precedence, so moving a
 * test changes which state wins. The methods are static and keep no state, so a caller has to ask
 * again after a change.
 */
#include "view/desktop/term/page/tab_colors.h"

#include "core/common/color_util.h"
#include "core/model/term_model.h"
#include "view/look/custom_app_theme.h"

#include <cmath>

namespace {
constexpr double kActiveOpacity = 0.85;
constexpr double kDarkHovered = 1.6;
constexpr double kDarkIdle = 1.35;
constexpr double kDarkIdleOpacity = 0.9;
constexpr double kLightHovered = 0.8;
constexpr double kLightIdle = 0.9;
constexpr double kLightIdleOpacity = 0.85;
constexpr double kDarkTextOpacity = 0.7;
constexpr double kLightTextOpacity = 0.85;
constexpr double kCloseIconOpacity = 0.7;
constexpr double kDarkPlateOpacity = 0.08;
constexpr double kLightPlateOpacity = 0.05;
constexpr double kBrightPrimary = 0.5;

// The colour is taken by value, so the caller's own stays as it was. The alpha is replaced, not
// multiplied.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Undoes the sRGB curve for one channel between 0 and 1. Very dark values lie on a straight
// segment and the rest on a power curve: 0.5 becomes (0.555 / 1.055) ^ 2.4, about 0.214.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor primary()
{
    return QColor::fromRgba(CustomAppTheme::kPrimary);
}

// The theme has no separate surface variant: tabs shade the surface itself.
QColor surface(const QPalette &palette)
{
    return palette.color(QPalette::Window);
}
}

QColor TabColors::background(bool active, bool hovered, bool dark, const QPalette &palette)
{
    if (active)
        return withAlpha(primary(), kActiveOpacity);
    const QColor base = surface(palette);
    if (dark && hovered)
        return ColorUtil::adjustColorBrightness(base, kDarkHovered);
    if (dark)
        return withAlpha(ColorUtil::adjustColorBrightness(base, kDarkIdle), kDarkIdleOpacity);
    if (hovered)
        return ColorUtil::adjustColorBrightness(base, kLightHovered);
    // Reached only by an inactive tab that is not hovered, in the light theme.
    return withAlpha(ColorUtil::adjustColorBrightness(base, kLightIdle), kLightIdleOpacity);
}

QColor TabColors::text(TermStatus status, bool active, bool dark, const QPalette &palette)
{
    if (status == TermStatus::Disconnected)
        return QColor::fromRgba(CustomAppTheme::kRed);
    // The text contrasts with the primary colour behind an active tab. A mid grey with channels of
    // 0.5 has a luminance of about 0.214 and would get white text.
    if (active)
        return luminance(primary()) > kBrightPrimary ? QColor(Qt::black) : QColor(Qt::white);
    if (dark)
        return withAlpha(Qt::white, kDarkTextOpacity);
    return withAlpha(palette.color(QPalette::WindowText), kLightTextOpacity);
}

QColor TabColors::closeIcon(bool dark)
{
    return withAlpha(dark ? Qt::white : Qt::black, kCloseIconOpacity);
}

QColor TabColors::closePlate(bool dark)
{
    return withAlpha(dark ? Qt::white : Qt::black, dark ? kDarkPlateOpacity : kLightPlateOpacity);
}

// Relative luminance of sRGB, as contrast rules define it.
double TabColors::luminance(const QColor &color)
{
    // The weights add up to 1, so black gives 0 and white gives 1. Alpha is not counted.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}
