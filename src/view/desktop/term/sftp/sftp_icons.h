#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The panel's icons, drawn here in any colour.
class SftpIcons
{
public:
    // An entry's icon by its name (FileItem::icon): folders as folders, the rest as pages with a mark.
    static void paintEntry(QPainter &painter, const QRectF &box, const QString &icon, const QColor &color);
    static QIcon newFolder(const QColor &color);
    static QIcon refresh(const QColor &color);
};
