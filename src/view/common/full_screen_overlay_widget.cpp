/*
 * Covers a window with a dimmed layer and centres a fixed-size card on it. An event filter on the
 * window keeps the layer fitted to its size. Presses that reach the layer only emit
 * closeRequested; closing is left to whoever listens. The layer is marked for FocusReturn, so
 * hiding it hands back the keyboard focus.
 */
#include "view/common/full_screen_overlay_widget.h"

#include "view/common/focus_return.h"
#include "view/common/rounded_region.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

FullScreenOverlayWidget::FullScreenOverlayWidget(QWidget *child, QWidget *window)
    : QWidget(window)
    , m_card(new QWidget(this))
{
    // A click on the card, also one its child lets through, must not reach the layer.
    m_card->setAttribute(Qt::WA_NoMousePropagation);
    m_card->setFixedSize(kCardWidth, kCardHeight);
    // The mask cuts the corners off the child as well, which paints over the card.
    m_card->setMask(RoundedRegion::of(m_card->size(), kCornerRadius));
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);

    window->installEventFilter(this);
    FocusReturn::markLayer(this);
    // The filter reacts only to later resizes, so the first fit is done here.
    fitWindow();
    fadeIn();
}

void FullScreenOverlayWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kDim));
}

void FullScreenOverlayWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit closeRequested();
}

bool FullScreenOverlayWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitWindow();
    return false;
}

void FullScreenOverlayWidget::fitWindow()
{
    setGeometry(parentWidget()->rect());
    // In a window of 1000 by 700 the card lands at 350, 125.
    QRect card = m_card->rect();
    card.moveCenter(rect().center());
    m_card->move(card.topLeft());
}

void FullScreenOverlayWidget::fadeIn()
{
    auto *opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(0);
    // The widget takes ownership of the effect, so clearing it later also deletes it.
    setGraphicsEffect(opacity);
    auto *animation = new QPropertyAnimation(opacity, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::Linear);
    // Once opaque the effect would only slow down every repaint of the child.
    connect(animation, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
