/*
 * Keeps one key-binding panel per window as a direct child, and reuses it after closing. m_height
 * is the open state: show() sets it from the window height, closePanel() sets it to 0, and place()
 * turns it into geometry and visibility. Both therefore set the height first and call refresh()
 * afterwards. Window resizes reach place() through the event filter, and changed key bindings
 * refresh the panel while it is open.
 */
#include "view/desktop/term/widget/shortcut_overlay.h"

#include "core/common/locator.h"
#include "view/common/focus_return.h"
#include "view/common/glass_dialog.h"
#include "view/look/icon_button.h"
#include "view/desktop/term/key_binding/shortcut_widget.h"
#include "view/desktop/term/term_logic.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kCloseSize = 32;

} // namespace

ShortcutOverlay *ShortcutOverlay::show(QWidget *context)
{
    QWidget *window = context ? context->window() : GlassDialog::hostWindow();
    if (!window)
        return nullptr;
    auto *panel = window->findChild<ShortcutOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel) {
        // The panel keeps a reference to this TermLogic, which must outlive it.
        panel = new ShortcutOverlay(Locator::getOrPut<TermLogic>(), window);
    } else if (panel->m_height > 0) {
        panel->refresh();
        return panel;
    }
    panel->m_height = qRound(window->height() * kHeightShare);
    panel->refresh();
    // Qualified because the static show() hides the one inherited from QWidget.
    panel->QWidget::show();
    panel->raise();
    panel->setFocus(Qt::OtherFocusReason);
    return panel;
}

ShortcutOverlay::ShortcutOverlay(TermLogic &logic, QWidget *window)
    : QWidget(window), m_logic(logic), m_grid(new ShortcutWidget(logic))
{
    setFocusPolicy(Qt::ClickFocus);
    FocusReturn::markLayer(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *close = new IconButton(QStringLiteral("close"), QSize(kCloseSize, kCloseSize), this);
    close->setColors(Qt::white, QColor(255, 255, 255, 30));
    connect(close, &IconButton::clicked, this, &ShortcutOverlay::closePanel);
    top->addWidget(close);
    column->addLayout(top);
    column->addWidget(m_grid, 1);
    window->installEventFilter(this);
    connect(&m_logic.state.keyBindings, &ObservableBase::changed, this, [this] {
        // A closed panel can skip this, since show() refreshes it when it opens again.
        if (m_height > 0)
            refresh();
    });
}

void ShortcutOverlay::closePanel()
{
    m_height = 0;
    refresh();
}

void ShortcutOverlay::refresh()
{
    m_grid->refresh();
    place();
}

// Centred for the window size at the time of opening; its bottom stays where that put it.
void ShortcutOverlay::place()
{
    const QWidget *window = parentWidget();
    const int width = window->width();
    const int height = window->height();
    // In a window 800 high the panel opens 480 high with its bottom at 640. If the window grows to
    // 1000, the height stays 480 and the bottom moves to 800, keeping a fifth of the window free
    // below.
    const int bottom = height - qRound((height - kHeightShare * height) / 2);
    setGeometry((width - kWidth) / 2, bottom - m_height, kWidth, m_height);
    setVisible(m_height > 0);
    raise();
}

bool ShortcutOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ShortcutOverlay::mousePressEvent(QMouseEvent *)
{
    // The event is not passed to the base class, which would ignore it and let the press travel on
    // to the window beneath.
    setFocus(Qt::MouseFocusReason);
}

void ShortcutOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBackdrop));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
