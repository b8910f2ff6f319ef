/*
 * Builds a toast whose whole life is set up in the constructor: it lays out icon and text, fixes
 * its size, fades in and schedules its own fade-out and deletion. Both fades animate the one
 * opacity effect installed on the card. The background is derived from the palette at each paint,
 * so it follows a theme change.
 */
#include "view/common/toast_card.h"

#include "core/common/color_util.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 24;
constexpr int kPadding = 12;
constexpr qreal kRadius = 8;
// How far the card stands off the page: lighter on a dark one, darker on a light one.
constexpr qreal kDarkLift = 1.5;
constexpr qreal kLightLift = 0.96;
constexpr QRgb kSuccess = 0xFF4CAF50;
constexpr QRgb kWarning = 0xFFFF9800;
constexpr QRgb kError = 0xFFF44336;

QLabel *textLabel(const QString &text, bool bold)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // Markup in a title or message is shown as typed, not interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}
}

ToastCard::ToastCard(const QString &title, const QString &message, Toast::Kind kind, int durationMs, QWidget *parent)
    : QWidget(parent)
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    auto *icon = new QLabel;
    icon->setPixmap(MaterialIcon::pixmap(iconOf(kind), colorOf(kind), kIconSize));
    icon->setAlignment(Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(textLabel(title, true));
    if (!message.isEmpty())
        lines->addWidget(textLabel(message, false));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kPadding);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);

    // A click on a toast must not reach what lies below, such as a dialog's backdrop.
    setAttribute(Qt::WA_NoMousePropagation);
    setFixedWidth(kWidth);
    // The wrapped text decides the height, so this comes after the layout is filled. ToastHost
    // stacks cards by their height before showing them and relies on it being final here.
    setFixedHeight(heightForWidth(kWidth));
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    fade(1, kFadeMs);
    // The duration includes the fade-out: with 3000 ms it starts at 2850 and the card goes at
    // about 3000. Below 150 ms the wait is clamped to 0, so the card still lasts for one fade.
    QTimer::singleShot(qMax(durationMs - kFadeMs, 0), this, [this] {
        fade(0, kFadeMs);
        QTimer::singleShot(kFadeMs, this, &QObject::deleteLater);
    });
}

QColor ToastCard::colorOf(Toast::Kind kind)
{
    switch (kind) {
    case Toast::Kind::Success: return QColor::fromRgba(kSuccess);
    case Toast::Kind::Info: return QColor::fromRgba(CustomAppTheme::kPrimary);
    case Toast::Kind::Warning: return QColor::fromRgba(kWarning);
    case Toast::Kind::Error: return QColor::fromRgba(kError);
    }
    // Reached only by a value outside the enumerators; the colour is then invalid.
    return {};
}

QLatin1StringView ToastCard::iconOf(Toast::Kind kind)
{
    switch (kind) {
    case Toast::Kind::Success: return QLatin1StringView("check_circle");
    case Toast::Kind::Info: return QLatin1StringView("info");
    case Toast::Kind::Warning: return QLatin1StringView("warning");
    case Toast::Kind::Error: return QLatin1StringView("error");
    }
    return {};
}

void ToastCard::paintEvent(QPaintEvent *)
{
    // The page colour, opaque whatever the background transparency.
    QColor base = palette().color(QPalette::Window);
    base.setAlpha(255);
    // A lightness of 127 still counts as dark, 128 as light.
    const bool dark = base.lightness() < 128;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorUtil::adjustColorBrightness(base, dark ? kDarkLift : kLightLift));
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}

void ToastCard::fade(qreal to, int durationMs)
{
    // With no start value set, the animation begins at the current opacity, so a fade-out that
    // interrupts the fade-in does not jump to full first.
    auto *animation = new QPropertyAnimation(m_opacity, "opacity", this);
    animation->setDuration(durationMs);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
