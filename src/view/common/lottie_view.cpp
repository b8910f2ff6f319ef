#include "view/common/lottie_view.h"

#include <QDebug>
#include <QFile>
#include <QPainter>

#include <rlottie.h>

#include <cmath>

namespace {

// For a file that names no frame rate.
constexpr double kDefaultFrameRate = 30;
// Each shown frame costs the UI thread two wake-ups (its clock, and the X server's answer to the flush that
// follows the paint), so a 30 frames a second file is shown at every second frame, in its own time.
constexpr double kShownFramesPerSecond = 15;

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
    const double frameRate = m_animation->frameRate() > 0 ? m_animation->frameRate() : kDefaultFrameRate;
    m_step = std::max(1, int(std::lround(frameRate / kShownFramesPerSecond)));
    m_timer.setInterval(int(std::lround(1000.0 * m_step / frameRate)));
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
    const QImage &frame = cachedFrame(size() * scale, scale);
    if (!frame.isNull())
        QPainter(this).drawImage(QPoint(0, 0), frame);
}

const QImage &LottieView::cachedFrame(QSize pixels, qreal scale)
{
    if (pixels != m_framesSize) {
        m_frames.assign(std::size_t(std::max(frameCount(), 1)), QImage());
        m_framesSize = pixels;
    }
    QImage &frame = m_frames[std::size_t(m_frame)];
    if (frame.isNull()) {
        frame = renderFrame(m_frame, pixels);
        frame.setDevicePixelRatio(scale);
        // A held frame shares the pixels of the one shown before it.
        const QImage &previous = m_frames[std::size_t(stepped(-m_step))];
        if (!previous.isNull() && previous == frame)
            frame = previous;
    }
    return frame;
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
    // A page out of sight keeps no frames: each view's cache runs to tens of megabytes.
    m_frames.clear();
    m_framesSize = QSize();
}

int LottieView::stepped(int frames) const
{
    const int count = std::max(frameCount(), 1);
    return ((m_frame + frames) % count + count) % count;
}

void LottieView::advance()
{
    const auto drawnKey = [this](int frame) {
        return std::size_t(frame) < m_frames.size() ? m_frames[std::size_t(frame)].cacheKey() : 0;
    };
    const qint64 shown = drawnKey(m_frame);
    m_frame = stepped(m_step);
    // A held frame drawn before changes no pixel.
    if (shown == 0 || drawnKey(m_frame) != shown)
        update();
}
