#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLatin1StringView>
#include <QPixmap>
#include <QString>

// Icons of the Material icon font, named by their ligature ("dashboard", "close", ...): the
// text of the name drawn in that font is the icon.
class MaterialIcon
{
public:
    static constexpr QLatin1StringView kFamily{"Material Icons"};
    // Where the Debian package puts the font, below a generic data folder.
    static constexpr QLatin1StringView kFontFile{"fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"};

    // False when the font could be neither found installed nor loaded from its file.
    static bool isAvailable();
    static QFont font(int pixelSize);
    // A square of `pixelSize` logical pixels at the screen's pixel ratio.
    static QPixmap pixmap(const QString &name, const QColor &color, int pixelSize);
    static QIcon icon(const QString &name, const QColor &color, int pixelSize);

private:
    static bool load();
};
