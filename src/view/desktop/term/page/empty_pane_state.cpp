#include "view/desktop/term/page/empty_pane_state.h"

#include "core/common/color_util.h"
#include "core/common/theme_color_controller.h"
#include "view/common/backdrop_blur.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/home/background_picture.h"
#include "view/desktop/term/page/fast_connect_widget.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kDarkFactor = 1.5;
constexpr double kLightFactor = 0.7;
constexpr double kDarkOpacity = 0.8;
constexpr double kLightOpacity = 0.2;
constexpr int kShadowOffset = 2;
}

EmptyPaneState::EmptyPaneState(QWidget *parent) : QWidget(parent), m_fastConnect(new FastConnectWidget(this))
{
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

QColor EmptyPaneState::fillFor(bool dark, const QColor &background)
{
    QColor fill = ColorUtil::adjustColorBrightness(QColor(background.rgb()), dark ? kDarkFactor : kLightFactor);
    fill.setAlphaF(dark ? kDarkOpacity : kLightOpacity);
    return fill;
}

// The window, not the pane, sets the height, so both panes' panels match.
QRect EmptyPaneState::panelRect() const
{
    const int height = qMin(this->height(), int(window()->height() * kHeightShare));
    QRect panel(0, 0, qMin(width(), kPanelWidth), height);
    panel.moveCenter(rect().center());
    return panel;
}

void EmptyPaneState::paintEvent(QPaintEvent *)
{
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    QPainterPath panel;
    panel.addRoundedRect(panelRect(), GlassDialog::kPanelRadius, GlassDialog::kPanelRadius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow shows only beside the panel, also under its translucent fill.
    QPainterPath beside;
    beside.addRect(rect());
    painter.setClipPath(beside - panel);
    painter.fillPath(panel.translated(0, kShadowOffset), QColor::fromRgba(GlassDialog::kShadow));
    painter.setClipPath(panel);
    paintBlurredPicture(painter);
    painter.setClipping(false);
    painter.fillPath(panel, fillFor(dark, palette().color(QPalette::Window)));
}

// Over the plain page a blur changes nothing; over the window's picture it frosts the panel.
void EmptyPaneState::paintBlurredPicture(QPainter &painter) const
{
    const auto *picture = window()->findChild<BackgroundPicture *>();
    if (!picture || !picture->hasPicture())
        return;
    const QRect panel = panelRect();
    // The picture lies under the pages, not above this widget: mapped through the window.
    const QRect behind(picture->mapFrom(window(), mapTo(window(), panel.topLeft())), panel.size());
    painter.drawImage(panel.topLeft(), BackdropBlur::blurred(picture->pictureIn(behind), GlassDialog::kBlurRadius));
}

void EmptyPaneState::resizeEvent(QResizeEvent *)
{
    m_fastConnect->setGeometry(panelRect().adjusted(kPadding, kPadding, -kPadding, -kPadding));
}
