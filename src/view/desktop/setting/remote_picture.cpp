/*
 * Downloads one picture and paints it at a fixed size. The constructor starts the request, the
 * finished handler passes the bytes to take, and take decodes and scales them once into m_image,
 * which paintEvent then only has to draw. Until that image exists, or if any step fails, nothing
 * is painted.
 */
#include "view/desktop/setting/remote_picture.h"

#include "view/common/backdrop_blur.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

constexpr int kRadius = 10;
// A served picture larger than this is not a picture we show.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

} // namespace

RemotePicture::RemotePicture(const QUrl &url, Kind kind, QSize size, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_size(size)
{
    setFixedSize(size);
    // With no request made, m_reply stays null, which the destructor checks for.
    if (!isFetchable(url))
        return;
    m_reply = network().get(QNetworkRequest(url));
    // This counts the bytes that have arrived, because the announced total may be unknown (-1).
    // abort() ends the reply with an error, so the finished handler skips take.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxBytes && m_reply)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        QNetworkReply *reply = m_reply;
        // Deleted later because the reply is still emitting this signal. m_reply is a QPointer and
        // turns null once the reply is gone.
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            take(reply->readAll());
    });
}

RemotePicture::~RemotePicture()
{
    if (m_reply) {
        // abort() emits finished, so without the disconnect the handler would run on a widget
        // being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool RemotePicture::isFetchable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

QNetworkAccessManager &RemotePicture::network()
{
    static QNetworkAccessManager manager;
    return manager;
}

void RemotePicture::take(const QByteArray &bytes)
{
    const qreal ratio = devicePixelRatioF();
    if (m_kind == Kind::Svg) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return;
        // Sizes here are in device pixels. At ratio 2 a 120x48 place is 240x96, and a 100x20
        // drawing becomes 240x48, shown as 120x24 after setDevicePixelRatio.
        const QSizeF fitted = QSizeF(renderer.defaultSize()).scaled(QSizeF(m_size) * ratio, Qt::KeepAspectRatio);
        QImage image(fitted.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(ratio);
        m_image = image;
    } else {
        QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return;
        // The shorter side is made to fit and the longer one sticks out: at ratio 1 a 300x200
        // picture for a 150 square becomes 225x150.
        image = image.scaled(QSizeF(m_size * ratio).toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Blurring after scaling makes the sigma count in pixels of the shown picture, whatever
        // size was served.
        if (m_blur > 0)
            image = BackdropBlur::blurred(image, m_blur);
        image.setDevicePixelRatio(ratio);
        m_image = image;
    }
    update();
}

void RemotePicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown = m_image.deviceIndependentSize();
    if (m_kind == Kind::Svg) {
        painter.drawImage(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_image);
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    // An oversized picture gets a negative offset, (150 - 225) / 2 = -37.5, and the clip cuts both
    // sides equally. The clip also rounds the veil's corners.
    painter.drawImage(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_image);
    painter.fillRect(rect(), m_veil);
}
