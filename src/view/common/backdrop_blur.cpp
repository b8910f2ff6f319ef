/*
 * Blurs an image by rendering it through an off-screen graphics scene, since Qt's blur effect
 * works on scene items. The scene owns the item and the item owns the effect, so both go when the
 * scene does.
 */
#include "view/common/backdrop_blur.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

QImage BackdropBlur::blurred(const QImage &image, qreal radius)
{
    // The scene works in device pixels; the ratio is put back on the result.
    QImage plain = image;
    plain.setDevicePixelRatio(1);
    QGraphicsScene scene;
    auto *item = scene.addPixmap(QPixmap::fromImage(plain));
    auto *blur = new QGraphicsBlurEffect;
    // Scaled to device pixels: a radius of 10 at ratio 2 becomes 20.
    blur->setBlurRadius(radius * image.devicePixelRatio());
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);

    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const QRectF area(QPointF(0, 0), QSizeF(image.size()));
    scene.render(&painter, area, area);
    painter.end();
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}
