/*
 * Keeps the source picture and a copy scaled to cover the widget. setPath() and resizeEvent()
 * rebuild the copy through scale(), while paintEvent() and pictureIn() just cut rectangles out of
 * it, found with inCovering(). A null copy means there is nothing to draw.
 */
#include "view/desktop/home/background_picture.h"

#include <QPaintEvent>
#include <QPainter>

BackgroundPicture::BackgroundPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BackgroundPicture::setPath(const QString &path)
{
    m_picture = path.isEmpty() ? QImage() : QImage(path);
    scale();
    update();
}

void BackgroundPicture::paintEvent(QPaintEvent *event)
{
    if (m_covering.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_covering, inCovering(event->rect()));
}

void BackgroundPicture::resizeEvent(QResizeEvent *)
{
    scale();
}

QImage BackgroundPicture::pictureIn(const QRect &area) const
{
    QImage part = m_covering.copy(inCovering(area));
    part.setDevicePixelRatio(m_covering.devicePixelRatio());
    return part;
}

// Scaled once per picture and size: the pages above are translucent, so every repaint of a
// terminal repaints the picture under it.
void BackgroundPicture::scale()
{
    if (m_picture.isNull() || size().isEmpty()) {
        m_covering = QImage();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    m_covering = m_picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    m_covering.setDevicePixelRatio(ratio);
    // Centres the crop: a 400 x 200 picture on a 100 x 100 widget at ratio 1 scales to 200 x 100,
    // giving origin (50, 0) and 50 pixels lost on each side.
    m_origin = QPoint((m_covering.width() - pixels.width()) / 2, (m_covering.height() - pixels.height()) / 2);
}

QRect BackgroundPicture::inCovering(const QRect &area) const
{
    const qreal ratio = m_covering.devicePixelRatio();
    // At ratio 2 and origin (50, 0), a 20 x 20 area at (10, 10) becomes 40 x 40 at (70, 20).
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect().translated(m_origin);
}
