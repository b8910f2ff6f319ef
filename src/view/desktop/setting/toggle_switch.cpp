/*
 * Paints a switch over QAbstractButton, which supplies the clicking, the checked state and the
 * signals; painting just reads isChecked().
 */
#include "view/desktop/setting/toggle_switch.h"

#include "view/look/custom_app_theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSize);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    QColor trackColor = QColor::fromRgba(isChecked() ? CustomAppTheme::kPrimary : CustomAppTheme::kGrey);
    trackColor.setAlphaF(isChecked() ? 1.0 : 0.5);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // At 40 by 22 the knob is 18 across, with x at 2 when off and 40 - 18 - 2 = 20 when on.
    const qreal knob = height() - 4;
    const qreal x = isChecked() ? width() - knob - 2 : 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 2, knob, knob));
}
