/*
 * Lays the slides out in a row on one wide child widget and shows one by moving that strip behind
 * the widget's own bounds. setCurrentIndex() is the single way to change the slide, for callers
 * and for drags alike; it animates the strip's position. layoutPages() places everything without
 * animation whenever the size changes.
 */
#include "view/desktop/term/widget/carousel_slides.h"

#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kImageRadius = 12;

// The slide's picture, scaled to fit and drawn with rounded corners; a GIF plays.
class SlidePicture : public QWidget
{
public:
    explicit SlidePicture(const QString &asset)
    {
        const QString path = QStringLiteral(":/") + asset;
        // A GIF goes through QMovie, where each new frame asks for a repaint; other files are
        // loaded once as a still image.
        if (asset.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
            m_movie = new QMovie(path, QByteArray(), this);
            connect(m_movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
            m_movie->start();
        } else {
            m_image.load(path);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage frame = m_movie ? m_movie->currentImage() : m_image;
        // A picture that could not be loaded leaves its space blank.
        if (frame.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // An 800 x 400 picture in a 400 x 400 widget becomes 400 x 200 and is drawn from y = 100.
        // The clip follows this rectangle, so the corners of the picture are rounded, not those of
        // the widget.
        const QSizeF fitted = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
        QPainterPath clip;
        clip.addRoundedRect(target, kImageRadius, kImageRadius);
        painter.setClipPath(clip);
        painter.drawImage(target, frame);
    }

private:
    QImage m_image;
    QMovie *m_movie = nullptr;
};

QWidget *slide(const FeatureItem &item)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SlidePicture(item.image), 1);
    column->addSpacing(12);
    auto *title = new QLabel(item.title);
    // Plain text keeps markup characters in an item from being read as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    column->addSpacing(6);
    auto *description = new QLabel(item.description);
    description->setTextFormat(Qt::PlainText);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    column->addWidget(description);
    return page;
}

} // namespace

CarouselSlides::CarouselSlides(const QList<FeatureItem> &items, int slideMs, QWidget *parent)
    : QWidget(parent), m_strip(new QWidget(this)), m_slide(new QPropertyAnimation(m_strip, "pos", this))
{
    for (const FeatureItem &item : items) {
        QWidget *page = slide(item);
        page->setParent(m_strip);
        m_pages.append(page);
    }
    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CarouselSlides::setCurrentIndex(int index)
{
    // Out-of-range indexes are ignored, so a drag past the first or last slide does nothing; the
    // current index sends no signal.
    if (index < 0 || index >= count() || index == m_index)
        return;
    m_index = index;
    m_slide->stop();
    // Starting from where the strip is now lets a change in the middle of a slide go on without a
    // jump. At a width of 400, index 2 ends at x = -800.
    m_slide->setStartValue(m_strip->pos());
    m_slide->setEndValue(QPoint(-index * width(), 0));
    m_slide->start();
    // Sent as the slide begins, not when it has arrived.
    emit currentChanged(index);
}

void CarouselSlides::layoutPages()
{
    // Without slides the strip still gets the width of one.
    m_strip->setGeometry(-m_index * width(), 0, width() * std::max(1, count()), height());
    for (int index = 0; index < count(); ++index)
        m_pages[index]->setGeometry(index * width(), 0, width(), height());
}

void CarouselSlides::resizeEvent(QResizeEvent *)
{
    // A running slide aims at an offset worked out from the old width, so it is stopped and the
    // strip is put straight at the current index.
    m_slide->stop();
    layoutPages();
}

void CarouselSlides::mousePressEvent(QMouseEvent *event)
{
    m_pressX = qRound(event->position().x());
}

void CarouselSlides::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag from x = 200 to 140 gives -60 and moves on to the next slide; to the right it goes
    // back, and shorter moves are ignored.
    const int moved = qRound(event->position().x()) - m_pressX;
    if (moved <= -kSwipeDistance)
        setCurrentIndex(m_index + 1);
    else if (moved >= kSwipeDistance)
        setCurrentIndex(m_index - 1);
}
