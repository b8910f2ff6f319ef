#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

// The window's background picture, scaled to cover the whole window with its aspect ratio
// kept and the overflow cropped. The pages lay their background over it, so its alpha decides
// how much of the picture shows through. No path, or a file that cannot be read, draws nothing.
class BackgroundPicture : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundPicture(QWidget *parent);

    void setPath(const QString &path);
    bool hasPicture() const { return !m_picture.isNull(); }
    // What the widget shows in `area`, in its own coordinates, for panels that blur it.
    QImage pictureIn(const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPicture(QPainter &painter) const;

    QImage m_picture;
};
