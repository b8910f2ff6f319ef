#include "view/desktop/home/background_picture.h"

#include <QPainter>

BackgroundPicture::BackgroundPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BackgroundPicture::setPath(const QString &path)
{
    m_picture = path.isEmpty() ? QImage() : QImage(path);
    update();
}

void BackgroundPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    paintPicture(painter);
}

QImage BackgroundPicture::pictureIn(const QRect &area) const
{
    QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    QPainter painter(&part);
    painter.translate(-area.topLeft());
    paintPicture(painter);
    return part;
}

void BackgroundPicture::paintPicture(QPainter &painter) const
{
    const QSize covering = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    QRect target(QPoint(0, 0), covering);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}
