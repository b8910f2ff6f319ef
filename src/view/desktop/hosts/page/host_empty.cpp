/*
 * Centres the animation and its text between two stretches, below a spacer whose height follows
 * the width of the top-level window.
 */
#include "view/desktop/hosts/page/host_empty.h"

#include "view/common/lottie_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

HostEmpty::HostEmpty(QWidget *parent)
    : QWidget(parent), m_animation(new LottieView(QString::fromLatin1(kAnimation))), m_topMargin(new QWidget)
{
    m_animation->setFixedSize(kAnimationSize, kAnimationSize);
    auto *text = new QLabel(QCoreApplication::translate("HostEmpty", kText));
    text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_topMargin);
    layout->addWidget(m_animation, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void HostEmpty::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done on show because the widget may get its window only after construction. Installing the
    // same filter again does not add a second one.
    window()->installEventFilter(this);
    followWindowWidth();
}

bool HostEmpty::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Resize)
        followWindowWidth();
    // The filter only listens; the window must still handle its own resize.
    return false;
}

void HostEmpty::followWindowWidth()
{
    // A window 1000 pixels wide gives a spacer of 40.
    m_topMargin->setFixedHeight(int(window()->width() * kTopMarginShare));
}
