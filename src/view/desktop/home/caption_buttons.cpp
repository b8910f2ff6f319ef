/*
 * Lays three icon buttons in a row of fixed size and turns their clicks into calls on the
 * top-level window. It also filters that window's events, so the maximise icon follows state
 * changes that come from elsewhere, such as the window manager, as well as those from its own
 * button.
 */
#include "view/desktop/home/caption_buttons.h"

#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
// Out of 255, so the hover is a tint of about 11 % of the icon's colour.
constexpr int kHoverAlpha = 28;

QColor hoverOf(Qt::GlobalColor icon)
{
    QColor hover(icon);
    hover.setAlpha(kHoverAlpha);
    return hover;
}
} // namespace

CaptionButtons::CaptionButtons(QWidget *parent)
    : QWidget(parent)
    , m_minimise(new IconButton(QString::fromLatin1(kMinimiseIcon), QSize(kButtonWidth, kHeight), this))
    , m_maximise(new IconButton(QString::fromLatin1(kMaximiseIcon), QSize(kButtonWidth, kHeight), this))
    , m_close(new IconButton(QString::fromLatin1(kCloseIcon), QSize(kButtonWidth, kHeight), this))
{
    setFixedSize(kWidth, kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (IconButton *button : {m_minimise, m_maximise, m_close})
        row->addWidget(button);
    connect(m_minimise, &IconButton::clicked, this, &CaptionButtons::minimise);
    connect(m_maximise, &IconButton::clicked, this, &CaptionButtons::toggleMaximised);
    connect(m_close, &IconButton::clicked, this, [this] { window()->close(); });
    // The filter goes on the window found at construction, so the parent must already belong to
    // its final top-level window.
    window()->installEventFilter(this);
    setDark(true);
    showWindowState();
}

void CaptionButtons::setDark(bool dark)
{
    const Qt::GlobalColor icon = dark ? Qt::white : Qt::black;
    m_minimise->setColors(icon, hoverOf(icon));
    m_maximise->setColors(icon, hoverOf(icon));
    // Close hovers in the theme's red instead of the faint tint the other two share.
    m_close->setColors(icon, QColor::fromRgba(CustomAppTheme::kRed));
}

bool CaptionButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        showWindowState();
    // The filter just observes; false lets the window handle the event as usual.
    return false;
}

void CaptionButtons::minimise()
{
    if (window()->isMinimized())
        return window()->showNormal();
    window()->showMinimized();
}

void CaptionButtons::toggleMaximised()
{
    if (window()->isMaximized())
        return window()->showNormal();
    window()->showMaximized();
}

void CaptionButtons::showWindowState()
{
    m_maximise->setIconName(QString::fromLatin1(window()->isMaximized() ? kRestoreIcon : kMaximiseIcon));
}
