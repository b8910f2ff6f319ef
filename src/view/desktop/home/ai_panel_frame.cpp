/*
 * Moves and fades the assistant panel over its parent according to the visible and onRight flags.
 * The buttons only call AiLogic; the changed flags come back as signals and start glide, which
 * animates from the present place to the one targetGeometry computes. A resize of the parent goes
 * to settle instead, which drops both animations and jumps to that same place. Position and
 * opacity run as two animations of equal length and curve, so they finish together.
 */
#include "view/desktop/home/ai_panel_frame.h"

#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/ai/ai_page.h"
#include "view/common/focus_return.h"
#include "view/look/icon_button.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A symmetric curve: it starts and ends slowly and is halfway at half the time.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QPropertyAnimation *animationOf(QObject *target, const QByteArray &property, QObject *parent)
{
    auto *animation = new QPropertyAnimation(target, property, parent);
    animation->setDuration(AiPanelFrame::kAnimationMs);
    animation->setEasingCurve(easeInOut());
    return animation;
}

} // namespace

AiPanelFrame::AiPanelFrame(AiLogic &logic, QWidget *parent)
    : QWidget(parent)
    , m_logic(logic)
    , m_page(new AiPage(logic, this))
    , m_left(new IconButton(QString::fromLatin1(kLeftIcon), QSize(kButtonSize, kButtonSize), this))
    , m_right(new IconButton(QString::fromLatin1(kRightIcon), QSize(kButtonSize, kButtonSize), this))
    , m_close(new IconButton(QString::fromLatin1(kCloseIcon), QSize(kButtonSize, kButtonSize), this))
    , m_fade(new QGraphicsOpacityEffect(this))
    , m_slide(animationOf(this, "pos", this))
    , m_fadeAnimation(animationOf(m_fade, "opacity", this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    setGraphicsEffect(m_fade);
    m_fade->setOpacity(logic.state().visible.value() ? 1 : 0);
    connect(m_left, &IconButton::clicked, this, [this] { m_logic.pressLeftArrow(); });
    connect(m_right, &IconButton::clicked, this, [this] { m_logic.pressRightArrow(); });
    connect(m_close, &IconButton::clicked, this, [this] { m_logic.hide(); });
    connect(&logic.state().visible, &ObservableBase::changed, this, &AiPanelFrame::glide);
    connect(&logic.state().onRight, &ObservableBase::changed, this, &AiPanelFrame::glide);
    // Out of sight it is hidden too, so that neither typing nor the tab chain reaches its field.
    connect(m_slide, &QAbstractAnimation::finished, this, [this] {
        // The flag is read when the slide ends, not when it began, so a panel that was called back
        // stays shown.
        if (!m_logic.state().visible.value())
            hide();
    });
    // The panel is in no layout of its parent, so it has to watch the parent's resizes itself. The
    // parent must not be null.
    parent->installEventFilter(this);
    settle();
}

// In an area of 1200 by 800 the height is 752 and the top 24. Docked right, x is 1200 - 15 - 380 =
// 805, and hidden it moves 410 further to 1215; docked left, x is 15, and hidden -395. Either way
// a hidden panel ends 15 pixels beyond the edge.
QRect AiPanelFrame::targetGeometry(QSize area) const
{
    const AiState &state = m_logic.state();
    const int height = int(std::lround(area.height() * kHeightShare));
    const int top = int(std::lround(area.height() * kTopShare));
    const bool onRight = state.onRight.value();
    int x = onRight ? area.width() - kSideMargin - kWidth : kSideMargin;
    if (!state.visible.value())
        x += (onRight ? 1 : -1) * (kWidth + 2 * kSideMargin);
    return QRect(x, top, kWidth, height);
}

void AiPanelFrame::settle()
{
    // A running animation would overwrite the position and opacity set below at its next step.
    // Stopped midway it does not report that it finished, so visibility is set here as well.
    m_slide->stop();
    m_fadeAnimation->stop();
    setGeometry(targetGeometry(parentWidget()->size()));
    m_fade->setOpacity(m_logic.state().visible.value() ? 1 : 0);
    setVisible(m_logic.state().visible.value());
    // A hidden panel hears of its size only once shown.
    placeButtons();
}

qreal AiPanelFrame::opacity() const
{
    return m_fade->opacity();
}

bool AiPanelFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        settle();
    // The event is only observed; the parent still handles it.
    return false;
}

void AiPanelFrame::resizeEvent(QResizeEvent *)
{
    placeButtons();
}

void AiPanelFrame::glide()
{
    if (m_logic.state().visible.value()) {
        // Must be visible before the slide in begins. On the way out the panel stays visible until
        // the slide has finished.
        show();
        FocusReturn::opening(this);
    } else {
        FocusReturn::closing(this);
    }
    const QRect target = targetGeometry(parentWidget()->size());
    // The size changes at once, and only the position is animated.
    resize(target.size());
    m_slide->stop();
    // Both animations start from the current values, so a change of flags midway turns the panel
    // around without a jump.
    m_slide->setStartValue(pos());
    m_slide->setEndValue(target.topLeft());
    m_slide->start();
    m_fadeAnimation->stop();
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(m_logic.state().visible.value() ? 1.0 : 0.0);
    m_fadeAnimation->start();
}

// The buttons float over the page outside its layout, so they are placed by hand and raised above
// it. At a width of 380 the right arrow stands at 300 and the close button at 340, leaving a gap
// of 10.
void AiPanelFrame::placeButtons()
{
    m_left->move(kButtonInset, kButtonInset);
    m_right->move(width() - kRightArrowInset - kButtonSize, kButtonInset);
    m_close->move(width() - kButtonInset - kButtonSize, kButtonInset);
    for (IconButton *button : {m_left, m_right, m_close})
        button->raise();
}
