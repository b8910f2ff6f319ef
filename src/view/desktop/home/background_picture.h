#pragma once

#include <QImage>
#include <QWidget>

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
    void resizeEvent(QResizeEvent *event) override;

private:
    void scale();
    // A rectangle of the widget in pixels of the scaled picture.
    QRect inCovering(const QRect &area) const;

    QImage m_picture;
    // The picture scaled to cover the widget at the screen's pixel ratio, and where the
    // widget's corner lies in it (in its pixels).
    QImage m_covering;
    QPoint m_origin;
};
