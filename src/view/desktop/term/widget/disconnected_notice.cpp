/*
 * Paints a translucent rounded panel over a blurred picture of the widget behind it. The picture
 * is a snapshot taken by refreshBackdrop() on show and whenever a caller asks, so painting only
 * reuses it and does not follow the widget behind by itself.
 */
#include "view/desktop/term/widget/disconnected_notice.h"

#include "core/common/color_util.h"
#include "view/common/backdrop_blur.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/term/widget/pulsing_icon.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double kLightBrightness = 0.85;
constexpr double kLightOpacity = 0.65;
constexpr double kDarkBrightness = 1.5;
constexpr double kDarkOpacity = 0.5;
// The blur reaches this far beyond the panel, so its edges blend what lies outside.
constexpr int kBlurReach = int(3 * DisconnectedNotice::kBlurSigma);

} // namespace

DisconnectedNotice::DisconnectedNotice(QWidget *behind, QWidget *parent)
    : QWidget(parent), m_behind(behind)
{
    setFixedHeight(kHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addStretch();
    layout->addWidget(new PulsingIcon(kIcon.toString(), QColor::fromRgba(kIconColor), kIconSize, kSweepMs, this), 0,
                      Qt::AlignHCenter);
    auto *text = new QLabel(kText.toString(), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
}

QColor DisconnectedNotice::panelColor(const QColor &background, bool dark)
{
    QColor color = ColorUtil::adjustColorBrightness(background, dark ? kDarkBrightness : kLightBrightness);
    color.setAlphaF(dark ? kDarkOpacity : kLightOpacity);
    return color;
}

void DisconnectedNotice::refreshBackdrop()
{
    // The pointer clears itself when the widget behind is deleted. In this case, or while hidden,
    // the last picture is kept.
    if (!m_behind || !isVisible())
        return;
    const QRect panel(m_behind->mapFromGlobal(mapToGlobal(QPoint(0, 0))), size());
    // The reach is 15 pixels on each side, cut to what the widget behind covers. A panel at (0,
    // 100) takes its picture from (0, 85).
    const QRect area = panel.adjusted(-kBlurReach, -kBlurReach, kBlurReach, kBlurReach) & m_behind->rect();
    if (area.isEmpty())
        return;
    m_backdrop = BackdropBlur::blurred(m_behind->grab(area).toImage(), kBlurSigma);
    // Where the picture starts relative to the panel: (0, -15) in that example, so that it lines
    // up with what it was taken from.
    m_backdropOffset = area.topLeft() - panel.topLeft();
    update();
}

void DisconnectedNotice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshBackdrop();
}

void DisconnectedNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect(), kRadius, kRadius);
    painter.setClipPath(shape);
    // The picture goes first, as the translucent fill must tint it from above; without one the
    // fill stands alone.
    if (!m_backdrop.isNull())
        painter.drawImage(m_backdropOffset, m_backdrop);
    // The theme is read on each paint, so a switch shows with the next repaint.
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    painter.fillRect(rect(), panelColor(palette().color(QPalette::Window), dark));
}
