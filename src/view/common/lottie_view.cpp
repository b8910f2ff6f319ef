#include "view/common/lottie_view.h"

#include <QDebug>
#include <QFile>
#include <QPainter>

#include <rlottie.h>

#include <cmath>

namespace {

// For a file that names no frame rate: 30 frames a second.
constexpr int kDefaultIntervalMs = 33;

std::unique_ptr<rlottie::Animation> load(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("cannot read animation %1: %2").arg(resource, file.errorString());
        return nullptr;
    }
    // The resource path is rlottie's cache key, so each file is parsed once per process.
    std::unique_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(file.readAll().toStdString(), resource.toStdString());
    if (!animation)
        qWarning().noquote() << QStringLiteral("not a valid animation: %1").arg(resource);
    return animation;
}

} // namespace

LottieView::LottieView(const QString &resource, QWidget *parent) : QWidget(parent), m_animation(load(resource))
{
    if (!m_animation)
        return;
    const double frameRate = m_animation->frameRate();
    m_timer.setInterval(frameRate > 0 ? static_cast<int>(std::lround(1000.0 / frameRate)) : kDefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &LottieView::advance);
}

LottieView::~LottieView() = default;

int LottieView::frameCount() const
{
    return m_animation ? static_cast<int>(m_animation->totalFrame()) : 0;
}

QSize LottieView::sizeHint() const
{
    if (!m_animation)
        return {};
    size_t width = 0;
    size_t height = 0;
    m_animation->size(width, height);
    return QSize(int(width), int(height));
}

QImage LottieView::renderFrame(int frame, QSize size) const
{
    if (!m_animation || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // rlottie writes premultiplied ARGB words, which is this format's layout.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size.width(), size.height(),
                             image.bytesPerLine());
    m_animation->renderSync(frame, surface);
    return image;
}

void LottieView::paintEvent(QPaintEvent *)
{
    const qreal scale = devicePixelRatioF();
    QImage frame = renderFrame(m_frame, size() * scale);
    if (frame.isNull())
        return;
    frame.setDevicePixelRatio(scale);
    QPainter(this).drawImage(QPoint(0, 0), frame);
}

void LottieView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_animation)
        m_timer.start();
}

void LottieView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void LottieView::advance()
{
    m_frame = (m_frame + 1) % std::max(frameCount(), 1);
    update();
}
