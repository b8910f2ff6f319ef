#include "view/common/focus_return.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {

constexpr const char *kLayerProperty = "focusReturnLayer";

// Widgets that take what the user types: fields, editors and the terminal.
bool takesTyping(const QWidget *widget)
{
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool canTakeFocus(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

void FocusReturn::install()
{
    static FocusReturn *installed = nullptr;
    if (installed)
        return;
    installed = new FocusReturn(qApp);
    qApp->installEventFilter(installed);
    connect(qApp, &QApplication::focusChanged, installed, [](QWidget *, QWidget *now) {
        if (takesTyping(now))
            installed->m_lastTyping = now;
    });
}

void FocusReturn::markLayer(QWidget *layer)
{
    layer->setProperty(kLayerProperty, true);
}

bool FocusReturn::isLayer(const QWidget *widget)
{
    if (widget->isWindow())
        return qobject_cast<const QDialog *>(widget) != nullptr;
    return widget->property(kLayerProperty).toBool();
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    // A window restored or minimised by the window system stays the layer it was.
    if (event->spontaneous() || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!isLayer(widget))
        return false;
    if (type == QEvent::Show)
        opened(widget);
    else
        closed(widget);
    return false;
}

void FocusReturn::opened(QWidget *layer)
{
    if (m_returnTo.contains(layer))
        return;
    QWidget *focus = QApplication::focusWidget();
    // The button that opened the layer only had the focus for the click.
    if (qobject_cast<QAbstractButton *>(focus) && m_lastTyping && m_lastTyping->window() == focus->window())
        focus = m_lastTyping;
    if (focus && layer->isAncestorOf(focus))
        focus = nullptr;
    m_returnTo.insert(layer, focus);
    connect(layer, &QObject::destroyed, this, &FocusReturn::forget, Qt::UniqueConnection);
}

void FocusReturn::forget(QObject *layer)
{
    m_returnTo.remove(layer);
}

void FocusReturn::closed(QWidget *layer)
{
    const QPointer<QWidget> to = m_returnTo.take(layer);
    if (!canTakeFocus(to) || layer->isAncestorOf(to))
        return;
    to->setFocus(Qt::OtherFocusReason);
    if (to->window() != layer->window() && !to->window()->isActiveWindow())
        to->activateWindow();
}
