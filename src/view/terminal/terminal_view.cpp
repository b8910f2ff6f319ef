/*
 * Shows a terminal in a widget and passes keys, mouse, wheel, focus and composed text on to it.
 * Changed lines arrive through the frame clock in paintFrame, which drops their cached images and
 * asks for repaints; paintEvent then draws the rows, lays the selection, cursor and composed text
 * over them, and sets the pace of the next frames. Row images are keyed by line number (dropped
 * lines plus buffer row), so code here converts between the two. Changes of size, font, theme or
 * terminal go through invalidateAll.
 */
#include "view/terminal/terminal_view.h"

#include "core/term/terminal_emulator.h"
#include "view/terminal/terminal_key_input.h"
#include "view/terminal/terminal_row_painter.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultCols = 80;
constexpr int kDefaultRows = 24;
constexpr int kWheelUnitsPerNotch = 120;
// Wheel movement needed for one row; smaller movements add up in m_wheelUnits.
constexpr int kWheelUnitsPerRow = kWheelUnitsPerNotch / TerminalView::kWheelRows;

} // namespace

TerminalView::TerminalView(TerminalEmulator &term, QWidget *parent)
    : QWidget(parent), m_term(&term), m_clock(term), m_scrollAnimation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Moves without a button held reach a program that asked for every motion (1003).
    setMouseTracking(true);
    m_clock.setPass(TermFrameClock::Stage::Paint, [this](const TermChangedLines &changed) { paintFrame(changed); });
    m_clock.setMouseTrackingCallback([this](bool tracking) { showPointer(tracking); });
    m_blinkTimer.setInterval(kBlinkMs);
    // The flip drops the cached rows that blink, and the update lays them out again in the new
    // phase.
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        m_cache.setBlinkHidden(!m_cache.blinkHidden());
        update();
    });
    showPointer(m_term->mouseTracking());
    m_scrollAnimation->setDuration(kAutoScrollMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // The animation steps through rows as integers; several values may name the same row, which
    // setTopRow does not repaint.
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &row) { setTopRow(row.toInt()); });
}

TerminalView *TerminalView::createReadOnly(QWidget *parent)
{
    auto owned = std::make_unique<TerminalEmulator>(kDefaultCols, kDefaultRows, kReadOnlyScrollback);
    auto *view = new TerminalView(*owned, parent);
    // Moving the unique_ptr leaves the emulator at its address, so the pointer the view took in
    // its constructor stays valid.
    view->m_owned = std::move(owned);
    view->m_readOnly = true;
    view->setFocusPolicy(Qt::NoFocus);
    view->setAttribute(Qt::WA_InputMethodEnabled, false);
    return view;
}

TerminalView::~TerminalView() = default;

void TerminalView::setTerminal(TerminalEmulator &term)
{
    // Setting the same terminal again keeps the scroll position and selection state.
    if (&term == m_term)
        return;
    m_term = &term;
    m_clock.setTerminal(term);
    showPointer(m_term->mouseTracking());
    // Both hold positions in the previous terminal's buffer, which mean nothing in the new one.
    m_scroll = TerminalScrollPosition();
    m_selection = TerminalSelectionController();
    // The theme is stored in the terminal, so the new one has to be given it; without a theme set
    // on this view, the terminal keeps its own colours.
    if (m_hasTheme)
        setTheme(m_theme);
    fitTerminal();
    invalidateAll();
}

// As in xterm: an arrow while the program has the mouse, the I-beam of text selection otherwise.
void TerminalView::showPointer(bool programHasMouse)
{
    setCursor(programHasMouse && !m_readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TerminalView::setTheme(const TermThemeColors &theme)
{
    m_theme = theme;
    m_hasTheme = true;
    TerminalEmulator::Theme colors;
    // std::copy does not check the destination, so the terminal's array must hold at least as many
    // colours as the theme's.
    std::copy(theme.colors.begin(), theme.colors.end(), colors.begin());
    m_term->setTheme(colors);
    invalidateAll();
}

void TerminalView::setBackgroundOpacity(qreal opacity)
{
    // A repaint is enough: default backgrounds are transparent in the row images, so the cached
    // ones remain valid.
    m_backgroundOpacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

void TerminalView::setPadding(const QMargins &padding)
{
    m_padding = padding;
    fitTerminal();
    invalidateAll();
}

void TerminalView::setTextStyle(const TerminalTextStyle &style)
{
    m_style = style;
    m_metrics = CellMetrics(style);
    // The shaped glyphs refer to the old fonts. They go before the repaint, which shapes them
    // again with the new metrics.
    m_glyphs.clear();
    // The size hint is measured in cells, whose size has just changed.
    updateGeometry();
    fitTerminal();
    invalidateAll();
}

void TerminalView::invalidateAll()
{
    m_cache.clear();
    m_damage.reset();
    update();
}

// Only a shown view knows its size; a hidden one must not squeeze its terminal.
void TerminalView::fitTerminal()
{
    if (!isVisible())
        return;
    // Whole cells only: 805 pixels without padding at 10 per cell give 80 columns, and 5 pixels
    // stay unused.
    const int cols = (width() - m_padding.left() - m_padding.right()) / m_metrics.width();
    const int rows = (height() - m_padding.top() - m_padding.bottom()) / m_metrics.height();
    m_term->resize(cols, rows);
}

int TerminalView::topRow() const
{
    return m_scroll.topRow(*m_term);
}

void TerminalView::setTopRow(int row)
{
    const int before = topRow();
    m_scroll.setTopRow(*m_term, row);
    if (topRow() != before)
        update();
}

void TerminalView::scrollToBottom()
{
    // A running animation would otherwise pull the view back up with its next value.
    m_scrollAnimation->stop();
    m_scroll.scrollToBottom();
    update();
}

void TerminalView::scrollTo(int row)
{
    m_scrollAnimation->stop();
    // Starts from the row on show, so a scroll that interrupts another goes on from where that one
    // stood.
    m_scrollAnimation->setStartValue(topRow());
    m_scrollAnimation->setEndValue(row);
    m_scrollAnimation->start();
}

QRect TerminalView::cellRect(int bufferRow, int col, int cells) const
{
    // A row above the top row gets a rectangle above the first one shown; callers that paint clip
    // their rows themselves.
    return QRect(m_padding.left() + col * m_metrics.width(), m_padding.top() + (bufferRow - topRow()) * m_metrics.height(),
                 cells * m_metrics.width(), m_metrics.height());
}

QRect TerminalView::rowRect(int viewRow) const
{
    // Spans the whole width, padding included, unlike cellRect.
    return QRect(0, m_padding.top() + viewRow * m_metrics.height(), width(), m_metrics.height());
}

QRect TerminalView::caretRect() const
{
    return cellRect(m_term->cursorBufferRow(), m_term->cursor().col, 1);
}

QRect TerminalView::caretRectInWindow() const
{
    const QRect caret = caretRect();
    return QRect(mapTo(window(), caret.topLeft()), caret.size());
}

TermCellPos TerminalView::cellAt(const QPoint &position) const
{
    // A pointer in the padding or outside the view stands for the nearest cell on show.
    const int col = int(std::floor(double(position.x() - m_padding.left()) / m_metrics.width()));
    const int viewRow = int(std::floor(double(position.y() - m_padding.top()) / m_metrics.height()));
    // Clamped first to the screen's height, then to the rows the buffer has: view row 30 of 24
    // becomes 23.
    const int row = topRow() + std::clamp(viewRow, 0, m_term->rows() - 1);
    return {std::clamp(row, 0, m_term->totalRows() - 1), std::clamp(col, 0, m_term->cols() - 1)};
}

void TerminalView::paintFrame(const TermChangedLines &changed)
{
    // The tracker combines the reported lines with what it finds in the terminal itself, such as
    // the selection and the cursor.
    const TerminalDamageTracker::Frame frame = m_damage.take(*m_term, changed);
    if (frame.isEmpty())
        return;
    if (frame.everything)
        m_cache.clear();
    // Images are dropped before the repaints are asked for, also for lines not on show, so that a
    // stale image is not reused later.
    for (uint64_t line : frame.changedLines)
        m_cache.forget(line);
    if (frame.leftTo > frame.leftFrom)
        m_cache.forgetRange(frame.leftFrom, frame.leftTo);
    const int top = topRow();
    const uint64_t topLine = m_term->droppedLines() + uint64_t(top);
    // When the top line has moved since the last paint, the rows sit at other places in the
    // widget, so repainting the changed ones would not do.
    if (frame.everything || frame.selectionChanged || topLine != m_shownTopLine) {
        update();
        return;
    }
    // A line above the view gives a negative row, 5 - 7 = -2, whose rectangle lies above the rows;
    // Qt clips updates to the widget.
    for (uint64_t line : frame.changedLines)
        update(rowRect(int(line - topLine)));
    if (frame.cursorLeft) {
        // The row the cursor left is repainted to erase it, the row it is on now to draw it.
        update(rowRect(int(*frame.cursorLeft - topLine)));
        update(rowRect(m_term->cursorBufferRow() - top));
    }
}

void TerminalView::paintEvent(QPaintEvent *event)
{
    QElapsedTimer clock;
    clock.start();
    QPainter painter(this);
    QColor background = QColor::fromRgba(m_term->resolve(TermColor(), false));
    // Multiplies the opacity into the alpha the colour already has. Row images are drawn over this
    // fill and let it show through where cells have the default background.
    background.setAlphaF(background.alphaF() * m_backgroundOpacity);
    painter.fillRect(event->rect(), background);
    const int top = topRow();
    // Fewer rows than the screen has when the buffer ends sooner.
    const int shown = std::min(m_term->rows(), m_term->totalRows() - top);
    // The exposed area may begin in the padding, where the division can turn negative, hence the
    // lower bound of 0.
    const int first = std::max(0, (event->rect().top() - m_padding.top()) / m_metrics.height());
    const int last = std::min(shown - 1, (event->rect().bottom() - m_padding.top()) / m_metrics.height());
    for (int i = first; i <= last; ++i) {
        const QPixmap &row = m_cache.row(*m_term, m_metrics, m_glyphs, top + i, devicePixelRatioF());
        painter.drawPixmap(m_padding.left(), m_padding.top() + i * m_metrics.height(), row);
    }
    paintSelection(painter, top, top + shown);
    paintCursor(painter, top, top + shown);
    paintPreedit(painter);
    const uint64_t topLine = m_term->droppedLines() + uint64_t(top);
    // Limits the cache to the rows on show, and comes before followBlinking, which asks the cache
    // whether a blinking row is among them.
    m_cache.keepOnly(topLine, topLine + uint64_t(shown));
    m_shownTopLine = topLine;
    followBlinking();
    paceFrames(clock.nsecsElapsed());
}

// The blink clock rests, with blinking text in its on phase, while none is on show.
void TerminalView::followBlinking()
{
    if (m_cache.hasBlinking()) {
        // Starting a running QTimer begins its interval anew, so frequent repaints would keep
        // putting off the next blink.
        if (!m_blinkTimer.isActive())
            m_blinkTimer.start();
        return;
    }
    m_blinkTimer.stop();
    // No cached row blinks here, so nothing is laid out again; this makes the next blinking text
    // start out visible.
    m_cache.setBlinkHidden(false);
}

void TerminalView::paceFrames(qint64 paintNs)
{
    // Stretches the interval with the cost of painting, so that painting takes about one part in
    // kPaintShareDivisor of the time: with a divisor of 4, a 10 ms paint would give 40 ms. The
    // clamp sets the fastest and slowest pace.
    const qint64 intervalMs = kPaintShareDivisor * paintNs / 1000000;
    m_clock.setInterval(int(std::clamp<qint64>(intervalMs, TermFrameClock::kFrameMs, kSlowestFrameMs)));
}

void TerminalView::paintSelection(QPainter &painter, int top, int bottom) const
{
    const auto range = m_term->selection();
    if (!range)
        return;
    const QColor color = QColor::fromRgba(m_term->palette().selection());
    const int lastCol = m_term->cols() - 1;
    for (int row = std::max(top, range->start.row); row < bottom && row <= range->end.row; ++row) {
        // Selected in reading order: from row 2, column 5 to row 4, column 3 in 80 columns covers
        // 5 to 79, then a full row, then 0 to 3.
        const int from = row == range->start.row ? range->start.col : 0;
        const int to = row == range->end.row ? std::min(range->end.col, lastCol) : lastCol;
        // A start column beyond the last column leaves nothing to fill in that row.
        if (to >= from)
            painter.fillRect(cellRect(row, from, to - from + 1), color);
    }
}

void TerminalView::paintCursor(QPainter &painter, int top, int bottom)
{
    const TermCursor cursor = m_term->cursor();
    const int row = m_term->cursorBufferRow();
    // While text is being composed, the preedit box stands in the cursor's place.
    if (!cursor.visible || row < top || row >= bottom || m_inputMethod.isComposing())
        return;
    // A wide character gets a block over both its cells; a cell of width 0 still gets one.
    const QRect rect = cellRect(row, cursor.col, std::max(1, m_term->cell(row, cursor.col).width()));
    const QColor color = QColor::fromRgba(m_term->palette().cursor());
    // An outline marks a view without focus. A read-only view is created without a focus policy,
    // so it keeps the filled block.
    if (!hasFocus() && !m_readOnly) {
        painter.setPen(color);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle to the right and
        // below.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(rect, color);
    // A translucent block lets the character beneath show through, so it needs no second drawing.
    if (color.alpha() < 255)
        return;
    // An opaque block would hide its character: drawn again in the background colour.
    painter.save();
    // The row painter adds the column offset itself, so the origin is the left of column 0, not of
    // the cursor cell.
    painter.translate(m_padding.left(), rect.top());
    TerminalRowPainter(*m_term, m_metrics, m_glyphs).paintCharacter(painter, row, cursor.col, QColor::fromRgba(m_term->resolve(TermColor(), false)));
    painter.restore();
}

void TerminalView::paintPreedit(QPainter &painter) const
{
    if (!m_inputMethod.isComposing())
        return;
    const QFont &font = m_metrics.font(false, false);
    const QRect caret = caretRect();
    const QRect box(caret.topLeft(), QSize(QFontMetrics(font).horizontalAdvance(m_inputMethod.preedit()) + 2, caret.height()));
    const QColor foreground = QColor::fromRgba(m_term->palette().foreground());
    // fromRgb ignores the alpha, so the box is opaque and hides the cells under the composed text.
    painter.fillRect(box, QColor::fromRgb(m_term->palette().background()));
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QPointF(box.left(), box.top() + m_metrics.baseline()), m_inputMethod.preedit());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
}

void TerminalView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTerminal();
    invalidateAll();
}

void TerminalView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_clock.setRunning(true);
    // Resizes made while the view was hidden did not reach the terminal, so it is fitted now.
    fitTerminal();
    if (!m_readOnly)
        setFocus();
}

void TerminalView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_clock.setRunning(false);
    // The next paint that finds blinking text starts the timer again.
    m_blinkTimer.stop();
}

bool TerminalView::event(QEvent *event)
{
    // Keys the window would take as shortcuts belong to the shell (or the key callback).
    if (event->type() == QEvent::ShortcutOverride && !m_readOnly) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering the shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TerminalView::focusNextPrevChild(bool next)
{
    // Answering false keeps Tab and Backtab from moving the focus, so they arrive in
    // keyPressEvent.
    return m_readOnly ? QWidget::focusNextPrevChild(next) : false;
}

void TerminalView::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // Keys during composition belong to the input method; otherwise the key callback goes first
    // and ends the handling by answering true.
    if (m_inputMethod.isComposing() || (m_onKey && m_onKey(event)))
        return;
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.front().isPrint();
    // Printable text without Ctrl or Alt is typed text, also where a key (a keypad digit) sends it.
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && m_onInsert)
        m_onInsert(text, caretRect(), caretRectInWindow());
    if (!TerminalKeyInput::send(*m_term, *event)) {
        // Neither a key the terminal takes nor text, for instance a modifier on its own: the view
        // stays where it is scrolled.
        if (!printable)
            return;
        m_term->textInput(text);
    }
    scrollToBottom();
}

void TerminalView::keyReleaseEvent(QKeyEvent *event)
{
    if (m_readOnly || !m_onKey) {
        event->ignore();
        return;
    }
    m_onKey(event);
}

void TerminalView::typeText(const QString &text)
{
    // Called before the terminal gets the text, so the caret rectangles tell where the text is
    // about to go.
    if (m_onInsert)
        m_onInsert(text, caretRect(), caretRectInWindow());
    m_term->textInput(text);
    scrollToBottom();
}

void TerminalView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // accept replaces the preedit first, so composition has already ended or moved on when the
    // commit is typed.
    const QString commit = m_inputMethod.accept(*event);
    if (!commit.isEmpty())
        typeText(commit);
    event->accept();
    // The preedit lives in the view, not in the terminal, so no changed line would cause this
    // repaint.
    update();
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Answered here because the input method object does not know about read-only views.
    if (query == Qt::ImEnabled)
        return !m_readOnly;
    return m_inputMethod.query(query, caretRect(), m_metrics.font(false, false));
}

void TerminalView::mousePressEvent(QMouseEvent *event)
{
    if (reportMouse(*event, TermMouseAction::Press))
        return;
    if (event->button() == Qt::RightButton && m_onRightClick)
        m_onRightClick(event->position().toPoint());
    if (event->button() == Qt::MiddleButton && m_onMiddleClick)
        m_onMiddleClick(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_selection.press(*m_term, cellAt(event->position().toPoint()));
}

void TerminalView::mouseMoveEvent(QMouseEvent *event)
{
    if (reportMouse(*event, TermMouseAction::Move))
        return;
    // A double click ends the drag, so moving with its button still down does not replace the
    // selected word.
    if (!(event->buttons() & Qt::LeftButton) || !m_selection.isDragging())
        return;
    m_selection.drag(*m_term, cellAt(event->position().toPoint()));
    autoScroll(event->position().toPoint().y());
}

void TerminalView::mouseReleaseEvent(QMouseEvent *event)
{
    if (reportMouse(*event, TermMouseAction::Release))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    // Holds no value after a plain click, so the callback is not run for one.
    const auto text = m_selection.release(*m_term);
    if (text && m_onSelectionFinished)
        m_onSelectionFinished(*text);
}

void TerminalView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like any other for the program.
    if (reportMouse(*event, TermMouseAction::Press))
        return;
    if (event->button() == Qt::LeftButton)
        m_selection.doubleClick(*m_term, cellAt(event->position().toPoint()));
}

// While a program has the mouse, the pointer is its own; Shift keeps it for selection, as in xterm.
bool TerminalView::programHasMouse(Qt::KeyboardModifiers modifiers) const
{
    return !m_readOnly && m_term->mouseTracking() && !(modifiers & Qt::ShiftModifier);
}

bool TerminalView::reportMouse(const QMouseEvent &event, TermMouseAction action)
{
    if (!programHasMouse(event.modifiers()))
        return false;
    TermMouseButton button = TermMouseButton::None;
    switch (event.button()) {
    case Qt::LeftButton: button = TermMouseButton::Left; break;
    case Qt::MiddleButton: button = TermMouseButton::Middle; break;
    case Qt::RightButton: button = TermMouseButton::Right; break;
    default:
        // Presses and releases of other buttons are swallowed without a report. A move has no
        // button of its own in Qt and is passed on as None.
        if (action != TermMouseAction::Move)
            return true;
    }
    reportMouseAt(event.position().toPoint(), action, button, event.modifiers());
    return true;
}

void TerminalView::reportMouseAt(const QPoint &position, TermMouseAction action, TermMouseButton button,
                                 Qt::KeyboardModifiers modifiers)
{
    const TermCellPos cell = cellAt(position);
    // The program knows screen rows, not buffer rows: with the screen starting at 100, a click on
    // scrollback row 97 is reported in row 0.
    const int row = std::clamp(cell.row - m_term->screenTop(), 0, m_term->rows() - 1);
    // Shift is left out: both callers come here only when programHasMouse has found it not held.
    TermModifiers held;
    if (modifiers & Qt::AltModifier)
        held |= TermModifier::Alt;
    if (modifiers & Qt::ControlModifier)
        held |= TermModifier::Ctrl;
    m_term->mouseInput(action, button, held, cell.col, row);
}

void TerminalView::autoScroll(int y)
{
    const TerminalSelectionController::Viewport viewport{height(), m_metrics.height(), topRow(),
                                                         TerminalScrollPosition::maxTopRow(*m_term)};
    if (const auto target = m_selection.autoScrollDown(y, viewport, QDateTime::currentMSecsSinceEpoch()))
        scrollTo(*target);
}

// The wheel is the program's while it has the mouse (a report per notch); on the alternate
// screen, which has no scrollback, it stands for cursor keys; else it scrolls the scrollback.
void TerminalView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    m_wheelUnits += event->angleDelta().y();
    if (programHasMouse(event->modifiers())) {
        // Division rounds towards zero and the rest is kept with its sign: 180 units make one
        // notch and leave 60, -180 make -1 and leave -60.
        const int notches = m_wheelUnits / kWheelUnitsPerNotch;
        m_wheelUnits -= notches * kWheelUnitsPerNotch;
        const TermMouseButton button = notches > 0 ? TermMouseButton::WheelUp : TermMouseButton::WheelDown;
        for (int i = 0; i < std::abs(notches); ++i)
            reportMouseAt(event->position().toPoint(), TermMouseAction::Press, button, event->modifiers());
        return;
    }
    const int rows = m_wheelUnits / kWheelUnitsPerRow;
    m_wheelUnits -= rows * kWheelUnitsPerRow;
    if (!m_readOnly && m_term->altScreenActive() && m_term->alternateScroll()) {
        for (int i = 0; i < std::abs(rows); ++i)
            m_term->keyInput(rows > 0 ? TermKey::Up : TermKey::Down);
        return;
    }
    // The wheel takes over from a running scroll animation, which would otherwise overwrite the
    // new row.
    m_scrollAnimation->stop();
    // Positive wheel units mean turning away from the user, towards older rows; setTopRow clamps
    // the result.
    setTopRow(topRow() - rows);
}

void TerminalView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!m_readOnly)
        m_term->focusInput(true);
    // The cursor changes from outline to filled block.
    update(caretRect());
}

void TerminalView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (!m_readOnly)
        m_term->focusInput(false);
    m_inputMethod.cancel();
    // The whole view, since the cancelled preedit box may have reached far beyond the cursor cell.
    update();
}

QSize TerminalView::sizeHint() const
{
    return QSize(kDefaultCols * m_metrics.width() + m_padding.left() + m_padding.right(),
                 kDefaultRows * m_metrics.height() + m_padding.top() + m_padding.bottom());
}
