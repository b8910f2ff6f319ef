/*
 * Draws the icons with painter paths instead of loading images. The shapes are fractions of a box,
 * so paintEntry can draw them straight into a row at its size, while newFolder and refresh go
 * through drawn, which renders into a pixmap and wraps it in a QIcon.
 */
#include "view/desktop/term/sftp/sftp_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <initializer_list>

namespace {

// newFolder and refresh use pixel offsets that fit this size, so changing it means adjusting them
// too.
constexpr int kIconPixels = 36;

// A closed outline through points given as fractions of the box.
QPainterPath outline(const QRectF &box, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF &point : points) {
        const QPointF at(box.left() + point.x() * box.width(), box.top() + point.y() * box.height());
        // The first point must start the path; a lineTo on an empty path would draw from the
        // origin.
        path.elementCount() == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

QPainterPath folderShape(const QRectF &box)
{
    return outline(box, {{0.05, 0.2}, {0.4, 0.2}, {0.5, 0.32}, {0.95, 0.32}, {0.95, 0.85}, {0.05, 0.85}});
}

QPainterPath pageShape(const QRectF &box)
{
    return outline(box, {{0.2, 0.08}, {0.6, 0.08}, {0.82, 0.3}, {0.82, 0.92}, {0.2, 0.92}});
}

QIcon drawn(const std::function<void(QPainter &, const QRectF &)> &paint)
{
    QPixmap pixmap(kIconPixels, kIconPixels);
    // A new pixmap holds undefined pixels, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(0, 0, kIconPixels, kIconPixels));
    return QIcon(pixmap);
}

} // namespace

void SftpIcons::paintEntry(QPainter &painter, const QRectF &box, const QString &icon, const QColor &color)
{
    // The caller goes on using this painter, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool folder = icon == QLatin1String("folder") || icon == QLatin1String("zipped_folder");
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(folder ? folderShape(box) : pageShape(box));
    painter.setBrush(QColor(255, 255, 255, 200));
    if (icon == QLatin1String("zipped_folder")) {
        // Three bars down the middle, with tops at 0.38, 0.53 and 0.68 of the height; the last
        // ends at 0.76, above the folder's bottom edge at 0.85.
        for (int step = 0; step < 3; ++step)
            painter.drawRect(QRectF(box.center().x() - 1, box.top() + box.height() * (0.38 + 0.15 * step), 2,
                                    box.height() * 0.08));
    } else if (!folder && icon != QLatin1String("file")) {
        // The kind's mark: a band across the page.
        painter.drawRect(QRectF(box.left() + 0.3 * box.width(), box.top() + 0.55 * box.height(), 0.42 * box.width(),
                                0.1 * box.height()));
    }
    painter.restore();
}

QIcon SftpIcons::newFolder(const QColor &color)
{
    return drawn([color](QPainter &painter, const QRectF &box) {
        painter.setPen(QPen(color, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(folderShape(box.adjusted(2, 2, -2, -2)));
        // 0.58 of 36 is about 20.9, near the middle of the folder's body, which runs from about
        // 12.2 to 29.2.
        const QPointF centre(box.center().x(), box.top() + box.height() * 0.58);
        painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
        painter.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    });
}

QIcon SftpIcons::refresh(const QColor &color)
{
    return drawn([color](QPainter &painter, const QRectF &box) {
        const QRectF ring = box.adjusted(7, 7, -7, -7);
        painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts sixteenths of a degree, counter-clockwise from three o'clock: the arc starts
        // at 60 degrees and sweeps 290, which leaves a gap of 70.
        painter.drawArc(ring, 60 * 16, 290 * 16);
        // The arrow sits where the arc starts: cos 60 = 0.5 of the radius to the right, and (1 -
        // sin 60) / 2 = 0.067 of the height below the top.
        const QPointF tip(ring.center().x() + ring.width() / 2 * 0.5, ring.top() + ring.height() * 0.067);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        QPolygonF arrow;
        arrow << tip + QPointF(-1, -6) << tip + QPointF(7, 1) << tip + QPointF(-2, 6);
        painter.drawPolygon(arrow);
    });
}
