/*
 * Flattens a rounded rectangle path to a polygon with whole-pixel corners for the region.
 */
#include "view/common/rounded_region.h"

#include <QPainterPath>

QRegion RoundedRegion::of(QSize size, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}
