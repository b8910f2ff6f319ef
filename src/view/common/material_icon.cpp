/*
 * Turns an icon name into a picture by drawing the name as text in the icon font, whose ligatures
 * swap it for one glyph. Pixmaps and icons get their font from font(), which first makes sure the
 * family is loaded.
 */
#include "view/common/material_icon.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QStandardPaths>

bool MaterialIcon::isAvailable()
{
    // The static keeps the first answer for the whole process, so a failed search is not repeated
    // either.
    static const bool loaded = load();
    return loaded;
}

bool MaterialIcon::load()
{
    if (QFontDatabase::hasFamily(kFamily))
        return true;
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, kFontFile);
    if (file.isEmpty())
        return false;
    return QFontDatabase::addApplicationFont(file) >= 0;
}

QFont MaterialIcon::font(int pixelSize)
{
    isAvailable();
    QFont font{QString(kFamily)};
    font.setPixelSize(pixelSize);
    // A glyph patched in from another family would show the letters of the name, not the icon.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap MaterialIcon::pixmap(const QString &name, const QColor &color, int pixelSize)
{
    const qreal ratio = qApp->devicePixelRatio();
    // At ratio 2 a 24 pixel icon gets 48 x 48 device pixels, while the painter below still works
    // in 0 to 24.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    return pixmap;
}

QIcon MaterialIcon::icon(const QString &name, const QColor &color, int pixelSize)
{
    return QIcon(pixmap(name, color, pixelSize));
}
