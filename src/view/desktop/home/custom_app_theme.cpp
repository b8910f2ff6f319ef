/*
 * Builds a palette and a style sheet for the light and the dark theme, each from one background
 * colour read from the registered colour controller. Both themes share paletteOf() and
 * styleSheetOf() and differ in the text colours and Shades they pass in. Nothing is cached: the
 * controller must be registered before a theme is asked for, and after a background change the
 * caller has to ask again and apply the result.
 */
#include "view/desktop/home/custom_app_theme.h"

#include "core/common/color_util.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"

namespace {

// Factors of the background for the scroll-bar thumb and the field borders.
struct Shades
{
    double thumb;
    double border;
    double focusedBorder;
    // Not a factor but the width in pixels of an unfocused border; a focused one is 2px in both
    // themes.
    double borderWidth;
};
// Light backgrounds take factors below 1 and dark ones factors above 1. Here both borders have the
// same shade, so focus shows by width alone, 0.5px against 2px.
constexpr Shades kLightShades{0.9, 0.9, 0.9, 0.5};
constexpr Shades kDarkShades{1.8, 1.2, 1.8, 1};
constexpr double kTrackOpacity = 0.2;

QColor argb(quint32 value)
{
    // fromRgba keeps the alpha in the top byte, which the plain QColor constructor would ignore.
    return QColor::fromRgba(value);
}

QString css(const QColor &color)
{
    // Alpha is written as a fraction from 0 to 1: kPrimary becomes "rgba(43, 100, 246, 1)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QString shade(quint32 background, double factor)
{
    return css(ColorUtil::adjustColorBrightness(argb(background), factor));
}

// Pages and fields take the background; raised buttons and selections the primary colour.
QPalette paletteOf(quint32 background, Qt::GlobalColor text, Qt::GlobalColor onPrimary)
{
    QPalette palette;
    palette.setColor(QPalette::Window, argb(background));
    palette.setColor(QPalette::Base, argb(background));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, argb(CustomAppTheme::kPrimary));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, argb(CustomAppTheme::kPrimary));
    palette.setColor(QPalette::HighlightedText, onPrimary);
    palette.setColor(QPalette::Link, argb(CustomAppTheme::kSecondary));
    palette.setColor(QPalette::PlaceholderText, argb(CustomAppTheme::kGrey));
    return palette;
}

QString styleSheetOf(quint32 background, const Shades &shades)
{
    QColor track = argb(CustomAppTheme::kGrey);
    track.setAlphaF(kTrackOpacity);
    // The chained arg() calls fill the lowest free numbers in turn: the first takes %1 to %3, the
    // width %4 and the last %5 to %8. A placeholder added in between shifts the later ones, so the
    // arguments must move with it.
    return QStringLiteral(
               "QScrollBar:vertical { width: 6px; background: %1; border: none; border-radius: 3px; }"
               "QScrollBar:horizontal { height: 6px; background: %1; border: none; border-radius: 3px; }"
               "QScrollBar::handle { background: %2; border-radius: 3px; min-height: 24px; min-width: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
               "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox {"
               " background: %3; padding: 10px 12px; border-radius: 8px; border: %4px solid %5; }"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus {"
               " border: 2px solid %6; }"
               "QPushButton { background: %7; color: white; border: none; border-radius: 4px; padding: 6px 16px; }"
               "QPushButton:flat { background: transparent; color: %8; }")
        .arg(css(track), shade(background, shades.thumb), css(argb(background)))
        .arg(shades.borderWidth)
        .arg(shade(background, shades.border), shade(background, shades.focusedBorder),
             css(argb(CustomAppTheme::kPrimary)), css(argb(CustomAppTheme::kSecondary)));
}

} // namespace

ThemeColorController &CustomAppTheme::c()
{
    return Locator::get<ThemeColorController>();
}

QPalette CustomAppTheme::lightTheme()
{
    return paletteOf(c().lightBackground.value(), Qt::black, Qt::white);
}

QPalette CustomAppTheme::darkTheme()
{
    return paletteOf(c().darkBackground.value(), Qt::white, Qt::black);
}

QString CustomAppTheme::lightStyleSheet()
{
    return styleSheetOf(c().lightBackground.value(), kLightShades);
}

QString CustomAppTheme::darkStyleSheet()
{
    return styleSheetOf(c().darkBackground.value(), kDarkShades);
}
