/*
 * Shows a child widget on a rounded panel in a frameless dialog that covers its host window
 * exactly. The blur is not live: the dialog grabs a picture of the window, blurs a copy, and
 * paints both beneath the panel. An event filter on the host keeps that picture and the geometry
 * current, through followWindow for size changes and a delayed takeBackdrop for repaints.
 * m_following guards both against events caused by their own grabbing.
 */
#include "view/common/glass_dialog.h"

#include "core/common/color_util.h"
#include "core/common/theme_color_controller.h"
#include "view/common/backdrop_blur.h"
#include "view/common/rounded_region.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr qreal kLightFactor = 0.85;
constexpr qreal kDarkFactor = 1.5;
constexpr qreal kLightOpacity = 0.65;
constexpr qreal kDarkOpacity = 0.5;
constexpr int kShadowOffset = 2;
constexpr qreal kBorderWidth = 2;

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}
}

GlassDialog *GlassDialog::showNewDialog(bool glass, QWidget *child, qreal width, qreal height, qreal padding)
{
    return showNewDialogOver(nullptr, glass, child, width, height, padding);
}

GlassDialog *GlassDialog::showNewDialogOver(QWidget *context, bool glass, QWidget *child, qreal width, qreal height,
                                            qreal padding)
{
    const ThemeColorController &colors = CustomAppTheme::c();
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    const QColor page = QColor::fromRgba(dark ? colors.darkBackground.value() : colors.lightBackground.value());
    // A window of its own inherits nothing from the window below it.
    const QPalette palette = dark ? CustomAppTheme::darkTheme() : CustomAppTheme::lightTheme();
    auto *dialog = new GlassDialog(windowFor(context), child, palette, colorFor(glass, dark, page), QSizeF(width, height), padding);
    // open returns at once, so the caller gets a dialog that is already showing. It deletes itself
    // on closing, so the pointer must not be used after that.
    dialog->open();
    return dialog;
}

QWidget *GlassDialog::hostWindow()
{
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    // Reached when no window of the program is active: takes a visible ordinary window without a
    // parent. With none, the dialog opens without a host.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window && !widget->parentWidget())
            return widget;
    }
    return nullptr;
}

QWidget *GlassDialog::windowFor(QWidget *context)
{
    return context ? context->window() : hostWindow();
}

QColor GlassDialog::colorFor(bool glass, bool dark, const QColor &pageBackground)
{
    // Without glass the panel is the page colour, made opaque by dropping its alpha.
    if (!glass)
        return QColor(pageBackground.rgb());
    QColor color = ColorUtil::adjustColorBrightness(pageBackground, dark ? kDarkFactor : kLightFactor);
    color.setAlphaF(dark ? kDarkOpacity : kLightOpacity);
    return color;
}

GlassDialog::GlassDialog(QWidget *window, QWidget *child, const QPalette &palette, const QColor &color, QSizeF size,
                         qreal padding)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    , m_panel(new QWidget(this))
    , m_color(color)
    , m_size(size)
{
    setPalette(palette);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    const int margin = qRound(padding);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (child)
        layout->addWidget(child);
    m_backdropRefresh.setSingleShot(true);
    // Single shot, so a burst of repaints in the window costs one grab per interval.
    m_backdropRefresh.setInterval(kBackdropRefreshMs);
    connect(&m_backdropRefresh, &QTimer::timeout, this, &GlassDialog::takeBackdrop);
    if (window)
        window->installEventFilter(this);
    // Needs the panel, size and filter set up above; it also takes the first backdrop, so there is
    // a picture before the first paint.
    followWindow();
}

void GlassDialog::setPanelSize(QSizeF size)
{
    m_size = size;
    followWindow();
}

void GlassDialog::setPanelBorder(const QColor &color)
{
    m_border = color;
    update();
}

void GlassDialog::paintEvent(QPaintEvent *)
{
    const QPainterPath panel = roundedPath(panelRect(), kPanelRadius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order matters: sharp picture, blurred picture inside the panel shape only, dimming over
    // both, then shadow, panel colour and border. Without a host both pictures are null and draw
    // nothing.
    painter.drawImage(QPoint(0, 0), m_backdrop);
    painter.setClipPath(panel);
    painter.drawImage(QPoint(0, 0), m_blurred);
    painter.setClipping(false);
    painter.fillRect(rect(), QColor::fromRgba(kBarrier));
    // The shadow only shows beside the panel, also under a translucent one.
    QPainterPath beside;
    beside.addRect(rect());
    // Subtracting the panel from the full rectangle leaves the outside as the clip, so the shadow
    // cannot darken the translucent panel.
    painter.setClipPath(beside - panel);
    painter.fillPath(panel.translated(0, kShadowOffset), QColor::fromRgba(kShadow));
    painter.setClipping(false);
    painter.fillPath(panel, m_color);
    // No outline until setPanelBorder gives a valid colour. The stroke is centred on the edge,
    // half of its width on each side.
    if (m_border.isValid())
        painter.strokePath(panel, QPen(m_border, kBorderWidth));
}

void GlassDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Clicks that the panel's widgets let through arrive here too, so the position is checked and
    // not just the fact of a click.
    if (m_closedByClickBeside && !panelRect().contains(event->position().toPoint()))
        reject();
}

bool GlassDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parentWidget())
        return false;
    if (event->type() == QEvent::Move)
        move(parentWidget()->pos());
    // A resize refits at once, since the panel must be centred anew and the old picture no longer
    // has the right size.
    if (event->type() == QEvent::Resize)
        followWindow();
    // Any repaint inside the window asks its top level for an update.
    if (event->type() == QEvent::UpdateRequest && !m_following && !m_backdropRefresh.isActive())
        m_backdropRefresh.start();
    return false;
}

void GlassDialog::followWindow()
{
    // Grabbing a window with a resize still pending delivers that resize, which lands here again.
    if (m_following)
        return;
    // Restores the flag on every way out of the function.
    const QScopedValueRollback following(m_following, true);
    QWidget *window = parentWidget();
    // Without a host the dialog fills the usable area of the primary screen.
    setGeometry(window ? window->geometry() : QApplication::primaryScreen()->availableGeometry());
    takeBackdrop();
    const QRect panel = panelRect();
    m_panel->setGeometry(panel);
    // paintEvent rounds only what the dialog draws; the child widgets lie above it and need this
    // mask for their corners.
    m_panel->setMask(RoundedRegion::of(panel.size(), kPanelRadius));
}

void GlassDialog::takeBackdrop()
{
    // Set here too because the timer calls this directly. Within followWindow the rollback
    // restores true, so the outer guard holds until that function ends.
    const QScopedValueRollback following(m_following, true);
    QWidget *window = parentWidget();
    // The dialog is a window of its own, so it does not appear in the grabbed picture.
    m_backdrop = window ? window->grab().toImage() : QImage();
    m_blurred = m_backdrop.isNull() ? QImage() : BackdropBlur::blurred(m_backdrop, kBlurRadius);
    update();
}

QRect GlassDialog::panelRect() const
{
    // The wanted size is an upper limit: a small window shrinks the panel to keep the inset on
    // both sides.
    const qreal width = std::min(m_size.width(), qreal(this->width() - 2 * kInsetX));
    const qreal height = std::min(m_size.height(), qreal(this->height() - 2 * kInsetY));
    // In a window smaller than the insets the difference is negative, so it is cut off at 0.
    QRect panel(0, 0, qMax(0, qRound(width)), qMax(0, qRound(height)));
    panel.moveCenter(rect().center());
    return panel;
}
