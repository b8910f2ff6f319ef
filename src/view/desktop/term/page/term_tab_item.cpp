/*
 * Draws one session's tab and turns mouse releases on it into signals. A change of hover, active
 * state, session status, theme or palette goes through followColors(), which picks target colours
 * and starts animations; their ticks write m_background and m_text, which paintEvent() reads.
 * Hover also animates m_grown between 0 and 1, and the size hint, the painted close button and its
 * hit area are all derived from that value, so the three stay in step.
 */
#include "view/desktop/term/page/term_tab_item.h"

#include "core/common/theme_color_controller.h"
#include "core/model/term_model.h"
#include "view/common/material_icon.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/term/page/tab_colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QString kCloseIcon = QStringLiteral("close");
constexpr int kMarginLeft = 2;
constexpr int kMarginRight = 8;
constexpr int kMarginY = 4;
constexpr int kPaddingX = 8;
constexpr int kCloseGap = 6;
constexpr int kClosePadding = 2;
constexpr int kClosePlate = TermTabItem::kCloseIconSize + 2 * kClosePadding;
}

TermTabItem::TermTabItem(std::shared_ptr<TermModel> session, QWidget *parent)
    : QWidget(parent), m_session(std::move(session))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAttribute(Qt::WA_Hover);
    for (QVariantAnimation *animation : {&m_backgroundAnimation, &m_textAnimation, &m_growAnimation}) {
        animation->setDuration(kAnimationMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    connect(&m_backgroundAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });
    connect(&m_textAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_text = value.value<QColor>();
        update();
    });
    connect(&m_growAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_grown = value.toReal();
        // The close button's room is part of sizeHint(), so each tick has to make the layout ask
        // for the width again.
        updateGeometry();
        update();
    });
    connect(&m_session->status, &ObservableBase::changed, this, &TermTabItem::followColors);
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, &TermTabItem::followColors);
    // The first colours are set directly, without a fade, so that the first run of followColors()
    // has valid colours to start from.
    const bool dark = isDark();
    m_background = TabColors::background(false, false, dark, palette());
    m_text = TabColors::text(m_session->status.value(), false, dark, palette());
}

void TermTabItem::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    followColors();
}

void TermTabItem::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    animate(m_growAnimation, m_grown, hovered ? 1.0 : 0.0);
    followColors();
}

void TermTabItem::followColors()
{
    const bool dark = isDark();
    animate(m_backgroundAnimation, m_background, TabColors::background(m_active, m_hovered, dark, palette()));
    animate(m_textAnimation, m_text, TabColors::text(m_session->status.value(), m_active, dark, palette()));
}

void TermTabItem::animate(QVariantAnimation &animation, const QVariant &from, const QVariant &to)
{
    // Callers pass the value now on screen as the start, so a reversal midway does not jump: if
    // the pointer leaves at m_grown 0.4, the button shrinks from 0.4 to 0, over the full duration.
    animation.stop();
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.start();
}

bool TermTabItem::isDark()
{
    return AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
}

QSize TermTabItem::sizeHint() const
{
    // A name 100 wide asks for 2 + 16 + 100 + 8 = 126, and with the button fully grown for 6 + 18
    // = 24 more, 150.
    const int close = qRound(m_grown * (kCloseGap + kClosePlate));
    return {kMarginLeft + 2 * kPaddingX + nameWidth() + close + kMarginRight, kBoxHeight + 2 * kMarginY};
}

int TermTabItem::nameWidth() const
{
    return qMin(fontMetrics().horizontalAdvance(m_session->host->name), kMaxNameWidth);
}

// Eliding at a text's own advance can cut it, so only a name that is too long is cut.
QString TermTabItem::shownName() const
{
    const QString &name = m_session->host->name;
    if (fontMetrics().horizontalAdvance(name) <= kMaxNameWidth)
        return name;
    return fontMetrics().elidedText(name, Qt::ElideRight, kMaxNameWidth);
}

// The strip may be lower than a full tab: the box keeps its margins and gives up height.
QRect TermTabItem::boxRect() const
{
    const QRect box = rect().adjusted(kMarginLeft, kMarginY, -kMarginRight, -kMarginY);
    const int height = qMin(box.height(), kBoxHeight);
    // QRect::center() rounds down for an even height, which the + 1 makes up for: in a tab 48 high
    // the box spans 4 to 43, its centre is 23 and its top 23 - 20 + 1 = 4.
    return {box.x(), box.center().y() - height / 2 + 1, box.width(), height};
}

QRect TermTabItem::closeRect() const
{
    // An empty rectangle contains no point, so a click cannot count as a close before the button
    // has begun to grow.
    if (m_grown <= 0)
        return {};
    const QRect box = boxRect();
    const int size = qRound(m_grown * kClosePlate);
    return {box.right() - kPaddingX - size + 1, box.center().y() - size / 2, size, size};
}

void TermTabItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    const QRect box = boxRect();
    painter.drawRoundedRect(box, kRadius, kRadius);
    const QRect name(box.x() + kPaddingX, box.y(), nameWidth(), box.height());
    painter.setPen(m_text);
    painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft, shownName());
    const QRect close = closeRect();
    if (close.isEmpty())
        return;
    const bool dark = isDark();
    painter.setPen(Qt::NoPen);
    painter.setBrush(TabColors::closePlate(dark));
    const qreal radius = qMin<qreal>(kRadius, close.height() / 2.0);
    painter.drawRoundedRect(close, radius, radius);
    // At m_grown 0.03 the plate is already 1 pixel while the icon rounds to 0; the lower bound
    // keeps its target rectangle from being empty.
    const int icon = qMax(1, qRound(m_grown * kCloseIconSize));
    const QRect iconRect(close.center().x() - icon / 2, close.center().y() - icon / 2, icon, icon);
    painter.drawPixmap(iconRect, MaterialIcon::pixmap(kCloseIcon, TabColors::closeIcon(dark), kCloseIconSize));
}

void TermTabItem::enterEvent(QEnterEvent *)
{
    setHovered(true);
}

void TermTabItem::leaveEvent(QEvent *)
{
    setHovered(false);
}

void TermTabItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press, even outside it, so dragging off the
    // tab cancels the click.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::RightButton)
        return emit menuRequested(event->globalPosition().toPoint());
    if (event->button() != Qt::LeftButton)
        return;
    if (closeRect().contains(event->position().toPoint()))
        return emit closeClicked();
    emit clicked();
}

void TermTabItem::changeEvent(QEvent *event)
{
    // The target colours are computed from palette(), so a new palette needs new ones.
    if (event->type() == QEvent::PaletteChange)
        followColors();
    QWidget::changeEvent(event);
}
