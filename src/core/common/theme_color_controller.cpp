/*
 * Derives the UI's dark flag, its theme model and both page backgrounds from the terminal theme.
 * onInit makes two bindings: the theme's colours flow into followTheme, its name into
 * followThemeName. A changed transparency enters separately through
 * updateBackgroundOpacityPercent, which keeps the current colours and swaps their alpha.
 */
#include "core/common/theme_color_controller.h"

#include "core/common/current_term_theme.h"
#include "core/common/term_theme.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

QString hex(quint32 argb)
{
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ThemeColorController::ThemeColorController(CurrentTermTheme &termTheme, Observable<int> &mainThemeModel,
                                           const Observable<int> &backgroundOpacity)
    : m_termTheme(termTheme), m_mainThemeModel(mainThemeModel), m_backgroundOpacity(backgroundOpacity)
{
}

void ThemeColorController::onInit()
{
    m_termTheme.bindOnThemeChanged([this](const TermThemeColors &theme) { followTheme(theme); });
    m_termTheme.currentThemeName.subscribe([this] { followThemeName(); });
}

void ThemeColorController::updateBackgroundOpacityPercent(int percent)
{
    lightBackground.set(withOpacityPercent(lightBackground.value(), percent));
    darkBackground.set(withOpacityPercent(darkBackground.value(), percent));
}

quint32 ThemeColorController::withOpacityPercent(quint32 argb, int percent)
{
    // The percentage is transparency, so it is inverted, and clamping keeps the alpha within one
    // byte. At 20 the alpha is 0.8 * 255 = 204 (0xCC), which turns 0xFF282A36 into 0xCC282A36.
    const double alpha = 1.0 - std::clamp(percent, 0, 100) / 100.0;
    const auto alphaByte = static_cast<quint32>(std::lround(alpha * 255.0));
    // The old alpha is discarded rather than scaled, so applying percentages one after another
    // never adds them up.
    return (alphaByte << 24) | (argb & 0x00FFFFFFu);
}

void ThemeColorController::followTheme(const TermThemeColors &theme)
{
    const quint32 background = withOpacityPercent(theme.background(), m_backgroundOpacity.value());
    lightBackground.set(background);
    darkBackground.set(background);
    qInfo().noquote() << QStringLiteral("darkBackground.value:") << hex(darkBackground.value());
    qInfo().noquote() << QStringLiteral("lightBackground.value:") << hex(lightBackground.value());
}

void ThemeColorController::followThemeName()
{
    const bool dark = TermTheme::isDarkTerminalTheme(m_termTheme.currentThemeName.value());
    isDark.set(dark);
    m_mainThemeModel.set(dark ? kDarkThemeModel : kLightThemeModel);
    qInfo().noquote() << QStringLiteral("mainThemeModel.value:") << m_mainThemeModel.value();
}
