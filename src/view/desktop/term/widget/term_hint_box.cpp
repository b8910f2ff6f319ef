/*
 * Draws the hint list as an overlay whose rows, selection and position live in the hint logic's
 * observable state. Typed text and keys are passed to that logic; its change signals come back
 * here to retarget the height and scroll animations, run the spinner and repaint. Painting reads
 * the state and the animations' current values afresh each time, so a handler only has to call
 * update().
 */
#include "view/desktop/term/widget/term_hint_box.h"

#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/hint/hint_box_placement.h"
#include "view/common/material_icon.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kAnimationMs = 200;
constexpr int kSpinnerMs = 40;
// One turn takes 20 ticks of 18 degrees, which is 800 ms at 40 ms a tick.
constexpr int kSpinnerStep = 18;
constexpr int kCornerRadius = 8;
constexpr int kIconSize = 20;
constexpr int kIconLeft = 14;
constexpr int kTextLeft = 46;
constexpr int kTextRight = 12;
constexpr int kCommandPixels = 15;
constexpr int kDescriptionPixels = 12;
constexpr QRgb kAiResultGreen = 0xFF4CAF50;
// The leading byte is alpha, so both backgrounds let a little of the terminal show through.
constexpr QRgb kDarkBackground = 0xE6202229;
constexpr QRgb kLightBackground = 0xEBFFFFFF;

const QString kCodeIcon = QStringLiteral("code");
const QString kBulbIcon = QStringLiteral("lightbulb");
const QString kHistoryIcon = QStringLiteral("history");

TermHintLogic::Key keyOf(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        return TermHintLogic::Key::Escape;
    case Qt::Key_Space:
        return TermHintLogic::Key::Space;
    case Qt::Key_Up:
        return TermHintLogic::Key::Up;
    case Qt::Key_Down:
        return TermHintLogic::Key::Down;
    case Qt::Key_Backspace:
        return TermHintLogic::Key::Backspace;
    default:
        // This includes the keypad's Enter, which the key handler does not treat as Enter.
        return TermHintLogic::Key::Other;
    }
}

QFont pixelFont(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TermHintBox::TermHintBox(TermHintLogic::Session session, QWidget *parent)
    : QWidget(parent),
      m_logic(new TermHintLogic(std::move(session), Locator::getOrPut<ConfigServiceLogic>().state.values, this))
{
    // The layer covers the whole terminal view, so without this it would take the clicks meant for
    // the terminal.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    for (QVariantAnimation *animation : {&m_height, &m_scroll}) {
        animation->setDuration(kAnimationMs);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Equal ends give the box a height of one row pitch before any hints arrive.
    m_height.setStartValue(HintBoxPlacement::kRowPitch);
    m_height.setEndValue(HintBoxPlacement::kRowPitch);
    m_scroll.setStartValue(0);
    m_scroll.setEndValue(0);
    m_spinner.setInterval(kSpinnerMs);
    connect(&m_spinner, &QTimer::timeout, this, [this] {
        // Wraps at a full turn, 342 + 18 giving 0, so the angle stays below 360.
        m_spinAngle = (m_spinAngle + kSpinnerStep) % 360;
        update();
    });
    follow();
}

void TermHintBox::follow()
{
    TermHintState &state = m_logic->state;
    connect(&state.hints, &ObservableBase::changed, this, [this] {
        const int target = HintBoxPlacement::height(int(m_logic->state.hints.size()));
        // Compares with the animation's end and not its current value, so a further change that
        // leads to the same height lets the running animation finish.
        if (m_height.endValue().toInt() != target) {
            m_height.stop();
            // Starting from the height reached so far avoids a jump: a box at 100 on its way to
            // 200, now sent to 50, shrinks from 100.
            m_height.setStartValue(m_height.currentValue().isValid() ? m_height.currentValue() : target);
            m_height.setEndValue(target);
            m_height.start();
        }
        refresh();
    });
    connect(&state.typedText, &ObservableBase::changed, this, &TermHintBox::refresh);
    // The offset moves the drawn box inside this layer, not the widget itself, so a repaint is
    // enough.
    connect(&state.hintOffset, &ObservableBase::changed, this, [this] { update(); });
    connect(&state.selectedHint, &ObservableBase::changed, this, &TermHintBox::scrollToSelection);
    connect(&state.aiLoading, &ObservableBase::changed, this, [this] {
        // The timer runs only while the AI is loading, so an idle box is not repainted every 40
        // ms.
        if (m_logic->state.aiLoading.value())
            m_spinner.start();
        else
            m_spinner.stop();
        update();
    });
}

void TermHintBox::typed(const QString &text, const QRect &caretInView, const QRect &)
{
    m_logic->typed(text, caretInView);
}

bool TermHintBox::handleKey(QKeyEvent *event)
{
    return m_logic->key(keyOf(*event));
}

void TermHintBox::refresh()
{
    const TermHintState &state = m_logic->state;
    // Both conditions are needed: rows without typed text keep the box hidden, and so does text
    // without rows.
    setVisible(state.hints.size() > 0 && !state.typedText.value().isEmpty());
    update();
}

// The selected row goes to the top of the list, as far as the list reaches.
void TermHintBox::scrollToSelection()
{
    const int rows = int(m_logic->state.hints.size());
    // The furthest scroll is the part of the list that does not fit in the box, or 0 when it all
    // fits. If the pitch were 50 and ten rows had a box of 250, bottom would be 250, and selecting
    // row 7 (350) would stop there.
    const int bottom = qMax(0, rows * HintBoxPlacement::kRowPitch - HintBoxPlacement::height(rows));
    // A negative index, as when nothing is selected, counts as row 0 and scrolls to the top.
    const int target = qBound(0, qMax(0, m_logic->state.selectedHint.value()) * HintBoxPlacement::kRowPitch, bottom);
    m_scroll.stop();
    m_scroll.setStartValue(m_scroll.currentValue().isValid() ? m_scroll.currentValue() : target);
    m_scroll.setEndValue(target);
    m_scroll.start();
    // A selection that leaves the scroll where it is animates nothing, so nothing else repaints it.
    update();
}

QRect TermHintBox::boxRect() const
{
    const int height = m_height.currentValue().isValid() ? m_height.currentValue().toInt() : m_height.endValue().toInt();
    return {m_logic->state.hintOffset.value(), QSize(HintBoxPlacement::kWidth, height)};
}

void TermHintBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the state's view size equal to this layer, in whose coordinates hintOffset is used.
    m_logic->state.viewSize.set(size());
}

bool TermHintBox::isDark() const
{
    return AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
}

void TermHintBox::paintEvent(QPaintEvent *)
{
    const TermHintState &state = m_logic->state;
    const QRect box = boxRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(box, kCornerRadius, kCornerRadius);
    painter.fillPath(outline, QColor::fromRgba(isDark() ? kDarkBackground : kLightBackground));
    // Rows at either end of a scrolled list may stick out of the box, so the clip trims them and
    // the selected row's corners.
    painter.setClipPath(outline);
    const int scroll = m_scroll.currentValue().isValid() ? m_scroll.currentValue().toInt() : 0;
    // Integer division finds the first row still partly visible: with a pitch of 50, a scroll of
    // 120 starts at row 2, drawn 20 pixels above the box's top edge.
    const int first = scroll / HintBoxPlacement::kRowPitch;
    for (int index = first; index < state.hints.size(); ++index) {
        const int top = box.top() + index * HintBoxPlacement::kRowPitch - scroll;
        // Rows run downwards, so the first one starting at or below the bottom edge ends the loop.
        if (top >= box.bottom())
            break;
        const QRect area(box.left(), top, box.width(), HintBoxPlacement::kRowPitch);
        paintRow(painter, *state.hints.at(index), area, index == state.selectedHint.value());
    }
}

void TermHintBox::paintRow(QPainter &painter, const ShortcutCommand &row, const QRect &area, bool selected) const
{
    // A selected row is filled with the primary colour, so its text is white in either theme.
    const QColor text = selected || isDark() ? QColor(Qt::white) : QColor(Qt::black);
    if (selected)
        painter.fillRect(area, QColor::fromRgba(CustomAppTheme::kPrimary));
    paintIcon(painter, row, area, text);
    // A row 280 pixels wide leaves 280 - 46 - 12 = 222 for text; longer text is elided to that
    // width.
    const int width = area.width() - kTextLeft - kTextRight;
    const QFont commandFont = pixelFont(kCommandPixels, selected);
    const QFont descriptionFont = pixelFont(kDescriptionPixels, false);
    // The command takes pixels 7 to 29 of the row and the description 30 to 48, so the two lines
    // do not overlap.
    const QRect command(area.left() + kTextLeft, area.top() + 7, width, 22);
    const QRect description(area.left() + kTextLeft, area.top() + 30, width, 18);
    painter.setFont(commandFont);
    painter.setPen(text);
    painter.drawText(command, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(commandFont).elidedText(row.command(), Qt::ElideRight, width));
    painter.setFont(descriptionFont);
    QColor dimmed = text;
    dimmed.setAlphaF(0.6f);
    painter.setPen(dimmed);
    painter.drawText(description, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(descriptionFont).elidedText(row.description(), Qt::ElideRight, width));
}

void TermHintBox::paintIcon(QPainter &painter, const ShortcutCommand &row, const QRect &area, const QColor &color) const
{
    const QRect icon(area.left() + kIconLeft, area.center().y() - kIconSize / 2, kIconSize, kIconSize);
    switch (row.type()) {
    case CommandType::builtIn:
        return painter.drawPixmap(icon, MaterialIcon::pixmap(kCodeIcon, color, kIconSize));
    case CommandType::history:
        return painter.drawPixmap(icon, MaterialIcon::pixmap(kHistoryIcon, color, kIconSize));
    case CommandType::aiRes:
        return painter.drawPixmap(icon, MaterialIcon::pixmap(kBulbIcon, QColor::fromRgba(kAiResultGreen), kIconSize));
    // This row alone goes on below the switch, because its icon depends on whether the AI is
    // loading.
    case CommandType::ai:
        break;
    }
    if (!m_logic->state.aiLoading.value())
        return painter.drawPixmap(icon, MaterialIcon::pixmap(kBulbIcon, color, kIconSize));
    painter.save();
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree and anticlockwise, so the negated angle turns the
    // spinner clockwise, and 270 * 16 leaves a quarter of the circle open. The inset of 3 keeps
    // the 2-pixel pen inside the icon square.
    painter.drawArc(icon.adjusted(3, 3, -3, -3), -m_spinAngle * 16, 270 * 16);
    painter.restore();
}
