/*
 * Builds the palette and the style sheet of each theme from a Scheme of colours. The public
 * functions make the scheme, reading the page background from the colour controller, and pass it
 * to paletteOf() or, with the matching Shades, to styleSheetOf(). The sheet is joined from
 * separate parts for scroll bars, fields, buttons, check boxes and popups. Nothing is cached here,
 * so a changed background shows up only in results requested afterwards.
 */
#include "view/look/custom_app_theme.h"

#include "core/common/color_util.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kLightError = 0xFFB00020;
constexpr QRgb kDarkError = 0xFFCF6679;
constexpr QRgb kDarkSchemeBackground = 0xFF121212;

// Factors of the background for the scroll-bar thumb and the field borders, and the borders'
// widths: 0 draws a hairline.
struct Shades
{
    double thumb;
    double border;
    double focusedBorder;
    double enabledWidth;
    double defaultWidth;
};
constexpr Shades kLightShades{0.9, 0.9, 0.9, 0, 0.5};
constexpr Shades kDarkShades{1.8, 1.2, 1.8, 0, 1};
constexpr double kFocusedWidth = 2;
constexpr double kErrorWidth = 2;
constexpr double kTrackOpacity = 0.2;

// fromRgba() keeps the alpha of the value; constructing a QColor from a QRgb directly would make
// it opaque.
QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

// Writes the alpha as a fraction, so that translucent backgrounds survive in the sheet: opaque
// white gives "rgba(255, 255, 255, 1)".
QString css(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QString shade(quint32 background, double factor)
{
    return css(ColorUtil::adjustColorBrightness(argb(background), factor));
}

// A width of 0 means a hairline, but "0px" would remove the border, so it becomes "1px". Other
// widths pass through: 0.5 gives "0.5px".
QString width(double pixels)
{
    return pixels > 0 ? QStringLiteral("%1px").arg(pixels) : QStringLiteral("1px");
}

// Pages and fields take the background; raised buttons and selections the primary colour.
QPalette paletteOf(const CustomAppTheme::Scheme &scheme)
{
    // Roles not set below keep the default palette's colours. setColor() without a group sets the
    // active, inactive and disabled colours alike.
    QPalette palette;
    palette.setColor(QPalette::Window, argb(scheme.surface));
    palette.setColor(QPalette::Base, argb(scheme.surface));
    palette.setColor(QPalette::WindowText, argb(scheme.onSurface));
    palette.setColor(QPalette::Text, argb(scheme.onSurface));
    palette.setColor(QPalette::Button, argb(scheme.primary));
    // White in both themes, unlike HighlightedText below, which follows the scheme and is black in
    // the dark one.
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, argb(scheme.primary));
    palette.setColor(QPalette::HighlightedText, argb(scheme.onPrimary));
    palette.setColor(QPalette::Link, argb(scheme.secondary));
    palette.setColor(QPalette::PlaceholderText, argb(CustomAppTheme::kGrey));
    // Tooltips are windows of their own: an opaque background, whatever the page's transparency.
    palette.setColor(QPalette::ToolTipBase, argb(scheme.background));
    palette.setColor(QPalette::ToolTipText, argb(scheme.onBackground));
    return palette;
}

// Popups (drop-down lists, menus, completions, tooltips) are windows of their own over whatever
// lies below: they take the opaque scheme background, and the entry under the pointer or the
// current one the primary colour with white text, as raised buttons have it.
QString popupSheet(const CustomAppTheme::Scheme &scheme, const QString &border)
{
    // %1 is the background, %2 the text, %3 the border, %4 the primary colour and %5 grey. One
    // arg() call fills them all, so the order of its arguments must match these numbers.
    return QStringLiteral(
               "QComboBox QAbstractItemView, QCompleter QAbstractItemView, QMenu {"
               " background: %1; color: %2; border: 1px solid %3; outline: 0; }"
               "QComboBox QAbstractItemView { selection-background-color: %4; selection-color: white; }"
               "QComboBox QAbstractItemView::item { min-height: 28px; padding: 0 8px; color: %2; background: transparent; }"
               "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected {"
               " background: %4; color: white; }"
               "QMenu::item { color: %2; background: transparent; padding: 6px 16px; }"
               "QMenu::item:selected { background: %4; color: white; }"
               "QMenu::item:disabled { color: %5; }"
               "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }"
               "QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 4px; }")
        .arg(css(argb(scheme.background)), css(argb(scheme.onBackground)), border, css(argb(scheme.primary)),
             css(argb(CustomAppTheme::kGrey)));
}

// An empty box keeps a grey outline on every background; a ticked one is the primary colour.
QString checkBoxSheet(const CustomAppTheme::Scheme &scheme)
{
    // The disabled rule stands last and is as specific as the checked one, so it wins for the
    // border: a ticked, disabled box keeps its primary fill but gets the shaded grey outline.
    return QStringLiteral(
               "QCheckBox::indicator { width: 14px; height: 14px; border-radius: 3px; border: 2px solid %1;"
               " background: transparent; }"
               "QCheckBox::indicator:checked { background: %2; border-color: %2; image: url(:/static/img/svg/check.svg); }"
               "QCheckBox::indicator:disabled { border-color: %3; }")
        .arg(css(argb(CustomAppTheme::kGrey)), css(argb(scheme.primary)), shade(CustomAppTheme::kGrey, 0.7));
}

// Rule order matters for the fields: the disabled, focus and error rules are equally specific, so
// the later one wins and a focused field with an error keeps its error border. The error rules
// match a dynamic property, so a widget must be polished again after that property changes.
QString styleSheetOf(const CustomAppTheme::Scheme &scheme, const Shades &shades)
{
    QColor track = argb(CustomAppTheme::kGrey);
    // Translucent, so the page's colour shows through the track.
    track.setAlphaF(kTrackOpacity);
    // Shared by the fields and the popups, so both get the same border colour.
    const QString border = shade(scheme.surface, shades.border);
    // Each part fills its own placeholders before the parts are joined, so the numbers start again
    // at %1 in each. In the field part %10 is the tenth argument, not %1 followed by a zero.
    return QStringLiteral(
               "QScrollBar:vertical { width: %1px; background: %2; border: none; border-radius: %3px; }"
               "QScrollBar:horizontal { height: %1px; background: %2; border: none; border-radius: %3px; }"
               "QScrollBar::handle { background: %4; border-radius: %3px; min-height: 24px; min-width: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
               .arg(CustomAppTheme::kScrollBarThickness)
               .arg(css(track))
               .arg(CustomAppTheme::kScrollBarRadius)
               .arg(shade(scheme.surface, shades.thumb))
        + QStringLiteral(
              "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox {"
              " background: %1; padding: 10px 12px; border-radius: 8px; border: %2 solid %3; }"
              "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled, QComboBox:disabled {"
              " border: %4 solid %3; }"
              "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus {"
              " border: %5 solid %6; }"
              "QLineEdit[error=\"true\"], QPlainTextEdit[error=\"true\"], QTextEdit[error=\"true\"],"
              " QSpinBox[error=\"true\"], QComboBox[error=\"true\"] { border: %7 solid %8; }"
              "QLabel[error=\"true\"] { color: %9; }"
              // A drop-down draws its current entry in the button text colour, the white of raised
              // buttons: on a light field it would vanish.
              "QComboBox { color: %10; }")
              .arg(css(argb(scheme.surface)), width(shades.enabledWidth), border, width(shades.defaultWidth),
                   width(kFocusedWidth), shade(scheme.surface, shades.focusedBorder), width(kErrorWidth),
                   css(argb(CustomAppTheme::kRed)), css(argb(scheme.error)), css(argb(scheme.onSurface)))
        + QStringLiteral(
              "QPushButton { background: %1; color: white; border: none; border-radius: 4px; padding: 6px 16px; }"
              "QPushButton:flat { background: transparent; color: %2; }")
              .arg(css(argb(scheme.primary)), css(argb(scheme.secondary)))
        + checkBoxSheet(scheme)
        + popupSheet(scheme, border);
}

} // namespace

// Both schemes read their page background through this, so the controller has to be registered
// before a theme is built.
ThemeColorController &CustomAppTheme::c()
{
    return Locator::get<ThemeColorController>();
}

// The values follow the member order of Scheme. All are plain QRgb, so reordering the members
// would swap colours without a compile error. The controller's colour goes to surface, for pages
// and fields, while background is a fixed opaque white for popups.
CustomAppTheme::Scheme CustomAppTheme::lightScheme()
{
    return {kPrimary, kWhite, kSecondary, kBlack, kLightError, kWhite, c().lightBackground.value(), kBlack, kWhite, kBlack};
}

// The primary and secondary colours are those of the light scheme, but the text on the primary is
// black here. Popups get the fixed dark background, whatever the controller holds.
CustomAppTheme::Scheme CustomAppTheme::darkScheme()
{
    return {kPrimary,   kBlack, kSecondary, kBlack, kDarkError, kBlack, c().darkBackground.value(), kWhite,
            kDarkSchemeBackground, kWhite};
}

QPalette CustomAppTheme::lightTheme()
{
    return paletteOf(lightScheme());
}

QPalette CustomAppTheme::darkTheme()
{
    return paletteOf(darkScheme());
}

// With these shades an enabled field has a 1px border and a disabled one 0.5px.
QString CustomAppTheme::lightStyleSheet()
{
    return styleSheetOf(lightScheme(), kLightShades);
}

// Here enabled and disabled borders both come out as 1px: the first from 0 through the hairline
// rule, the second from 1 directly.
QString CustomAppTheme::darkStyleSheet()
{
    return styleSheetOf(darkScheme(), kDarkShades);
}
