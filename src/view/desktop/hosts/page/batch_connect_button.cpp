/*
 * Paints the round primary-coloured background, then lets IconButton draw its icon on top of it.
 */
#include "view/desktop/hosts/page/batch_connect_button.h"

#include "view/look/custom_app_theme.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
// QColor takes these as percentages: 120 divides the brightness by 1.2, 115 multiplies it by 1.15.
constexpr int kPressedDarkening = 120;
constexpr int kHoverLightening = 115;
} // namespace

BatchConnectButton::BatchConnectButton(QWidget *parent)
    : IconButton(QStringLiteral("playlist_play"), QSize(kDiameter, kDiameter), parent)
{
    setColors(Qt::white, Qt::transparent);
    setToolTip(QCoreApplication::translate("HostsTable", kToolTip));
}

void BatchConnectButton::paintEvent(QPaintEvent *event)
{
    QColor fill = QColor::fromRgba(CustomAppTheme::kPrimary);
    if (isDown())
        fill = fill.darker(kPressedDarkening);
    else if (underMouse())
        fill = fill.lighter(kHoverLightening);
    {
        // The block ends this painter before the base class paints, because one widget cannot have
        // two active painters.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect());
    }
    IconButton::paintEvent(event);
}
