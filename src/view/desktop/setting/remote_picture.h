#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

// A picture loaded from an http or https address (others are not fetched), drawn to cover its
// size with rounded corners; an SVG is drawn to fit instead. A picture that cannot be loaded
// leaves the place empty.
class RemotePicture : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Raster, Svg };

    RemotePicture(const QUrl &url, Kind kind, QSize size, QWidget *parent = nullptr);
    ~RemotePicture() override;

    // Blurs the picture (Gaussian, the given sigma) before it is drawn.
    void setBlur(qreal sigma) { m_blur = sigma; }
    // Lays a colour over the picture.
    void setVeil(const QColor &veil) { m_veil = veil; }
    bool isLoaded() const { return !m_image.isNull(); }

    QSize sizeHint() const override { return m_size; }

    static bool isFetchable(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QNetworkAccessManager &network();
    void take(const QByteArray &bytes);

    Kind m_kind;
    QSize m_size;
    qreal m_blur = 0;
    QColor m_veil{Qt::transparent};
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};
