#include "window_picture.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

QImage WindowPicture::of(QWidget &window)
{
    QImage picture = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both pictures carry the screen's pixel ratio, so the painter places them in window points.
    QPainter painter(&picture);
    for (QWidget *above : QApplication::topLevelWidgets()) {
        if (above == &window || !above->isVisible())
            continue;
        const QPoint offset = above->geometry().topLeft() - window.geometry().topLeft();
        painter.drawPixmap(offset, above->grab());
    }
    return picture;
}
