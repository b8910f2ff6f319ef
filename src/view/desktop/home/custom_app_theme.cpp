#include "view/desktop/home/custom_app_theme.h"

#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"

namespace {

QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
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
