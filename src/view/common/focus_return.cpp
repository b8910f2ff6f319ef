#include "view/common/focus_return.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {

constexpr const char *kLayerProperty = "focusReturnLayer";

FocusReturn *g_installed = nullptr;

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
    if (g_installed)
        return;
    g_installed = new FocusReturn(qApp);
    qApp->installEventFilter(g_installed);
    connect(qApp, &QApplication::focusChanged, g_installed, [](QWidget *, QWidget *now) {
        if (takesTyping(now))
            g_installed->m_lastTyping = now;
    });
}

void FocusReturn::markLayer(QWidget *layer)
{
    layer->setProperty(kLayerProperty, true);
}

void FocusReturn::opening(QWidget *layer)
{
    if (g_installed)
        g_installed->opened(layer);
}

void FocusReturn::closing(QWidget *layer)
{
    if (g_installed)
        g_installed->closed(layer);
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
    if (type == QEvent::Show && widget == m_waiting)
        returnWaiting();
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
    m_waiting.clear();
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
    if (!to || layer->isAncestorOf(to))
        return;
    // A terminal hides behind a placeholder while a panel beside it slides: it takes the focus
    // once it shows again, in the page that stayed.
    if (to->isHidden() && to->parentWidget() && to->parentWidget()->isVisible()) {
        m_waiting = to;
        m_waitingFor = layer;
        return;
    }
    give(to, layer);
}

void FocusReturn::returnWaiting()
{
    QWidget *to = m_waiting;
    m_waiting.clear();
    // Unless the user has gone on typing somewhere else meanwhile.
    const QWidget *focus = QApplication::focusWidget();
    const bool elsewhere = takesTyping(focus) && !(m_waitingFor && m_waitingFor->isAncestorOf(focus));
    if (!elsewhere)
        give(to, m_waitingFor);
}

void FocusReturn::give(QWidget *to, const QWidget *layer)
{
    if (!canTakeFocus(to))
        return;
    to->setFocus(Qt::OtherFocusReason);
    if (layer && to->window() != layer->window() && !to->window()->isActiveWindow())
        to->activateWindow();
}
