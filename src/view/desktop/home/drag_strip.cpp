#include "view/desktop/home/drag_strip.h"

#include "view/desktop/home/system_window_actions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

DragStrip::DragStrip(QWidget &content, SystemWindowActions &actions)
    : QObject(&content), m_content(content), m_actions(actions)
{
    // Events go to the deepest widget under the pointer, so the content alone would not see
    // the presses on its menu entries and tabs.
    qApp->installEventFilter(this);
}

DragStrip::~DragStrip()
{
    qApp->removeEventFilter(this);
}

bool DragStrip::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || !isInContent(receiver))
        return false;
    const auto &mouse = static_cast<const QMouseEvent &>(*event);
    if (type == QEvent::MouseButtonPress)
        press(receiver, mouse);
    else if (type == QEvent::MouseMove)
        return move(mouse);
    else
        m_pressed.clear();
    return false;
}

bool DragStrip::isInContent(const QWidget *widget) const
{
    return widget == &m_content || m_content.isAncestorOf(widget);
}

void DragStrip::press(QWidget *receiver, const QMouseEvent &event)
{
    m_pressed.clear();
    const QPoint inWindow = m_content.window()->mapFromGlobal(event.globalPosition().toPoint());
    if (event.button() != Qt::LeftButton || inWindow.y() >= kHeight || m_content.window()->isFullScreen())
        return;
    m_pressed = receiver;
    m_pressAt = event.globalPosition().toPoint();
}

bool DragStrip::move(const QMouseEvent &event)
{
    if (!m_pressed || !(event.buttons() & Qt::LeftButton))
        return false;
    const QPoint travelled = event.globalPosition().toPoint() - m_pressAt;
    if (travelled.manhattanLength() < QApplication::startDragDistance())
        return false;
    releasePressed();
    m_actions.startMove(*m_content.window());
    return true;
}

// The widget under the press lets go without acting on it: the gesture was a drag, not a
// click, and the window manager keeps the real release to itself.
void DragStrip::releasePressed()
{
    QPointer<QWidget> pressed = m_pressed;
    m_pressed.clear();
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, pressed->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pressed, &release);
}
