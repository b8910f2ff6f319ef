#include "view/common/shown_only.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QWidget>

ShownOnly::ShownOnly(QAbstractAnimation *animation, QWidget *widget)
    : QObject(widget), m_animation(animation), m_widget(widget)
{
    widget->installEventFilter(this);
    // Also one started while the widget is hidden.
    connect(animation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running)
            pauseUnlessShown();
    });
    pauseUnlessShown();
}

void ShownOnly::follow(QAbstractAnimation *animation, QWidget *widget)
{
    new ShownOnly(animation, widget);
}

bool ShownOnly::eventFilter(QObject *, QEvent *event)
{
    // A minimised window sends its widgets hide events too, and show events once restored; the widgets
    // stay visible for Qt meanwhile.
    if (event->type() == QEvent::Hide && m_animation->state() == QAbstractAnimation::Running)
        m_animation->pause();
    else if (event->type() == QEvent::Show && m_animation->state() == QAbstractAnimation::Paused)
        m_animation->resume();
    return false;
}

void ShownOnly::pauseUnlessShown()
{
    const bool seen = m_widget->isVisible() && !m_widget->window()->isMinimized();
    if (m_animation->state() == QAbstractAnimation::Running && !seen)
        m_animation->pause();
}
