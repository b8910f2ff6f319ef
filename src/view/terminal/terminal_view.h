#pragma once

#include "core/common/term_theme_colors.h"
#include "core/term/term_cell_pos.h"
#include "core/term/term_frame_clock.h"
#include "core/term/term_mouse.h"
#include "view/terminal/cell_metrics.h"
#include "view/terminal/terminal_damage_tracker.h"
#include "view/terminal/terminal_glyph_cache.h"
#include "view/terminal/terminal_input_method.h"
#include "view/terminal/terminal_row_cache.h"
#include "view/terminal/terminal_scroll_position.h"
#include "view/terminal/terminal_selection_controller.h"
#include "view/terminal/terminal_text_style.h"

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;
class TerminalEmulator;

// Paints a terminal emulator and feeds it the user's input. Its frame clock is its window's: the
// first change after a frame starts it, and the paint pass of each frame lays out only rows whose
// content changed; the window puts its other passes on the same clock. The pointer is an arrow
// while the program has the mouse. It binds no shortcut of its own: every key goes to the key
// callback first, and what that passes on goes to the shell (Ctrl+C, Ctrl+V and Tab included). The
// terminal shown must outlive the view, or be replaced by setTerminal() before it goes.
//
//   TerminalView view(session.terminal());
//   view.setTheme(theme); view.setTextStyle({family, 16});
//   view.setKeyCallback([&](QKeyEvent *e) { return handleKeyEvent(e); }); // true: consumed
//   view.setSelectionFinishedCallback([](const QString &text) { ... });
class TerminalView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kReadOnlyScrollback = 10000;
    static constexpr QMargins kDefaultPadding{20, 10, 8, 10};
    // Under a flood of output the frames space out to three times their painting time, so painting
    // never takes more than a third of the time the emulator could use.
    static constexpr int kPaintShareDivisor = 3;
    static constexpr int kSlowestFrameMs = 100;
    static constexpr int kAutoScrollMs = 150;
    static constexpr int kWheelRows = 3;
    // Half a blink period: blinking text is shown, then hidden, this long each.
    static constexpr int kBlinkMs = 500;

    using KeyCallback = std::function<bool(QKeyEvent *event)>;
    using InsertCallback = std::function<void(const QString &text, const QRect &caretInView, const QRect &caretInWindow)>;
    using TextCallback = std::function<void(const QString &text)>;
    using PointCallback = std::function<void(const QPoint &position)>;

    explicit TerminalView(TerminalEmulator &term, QWidget *parent = nullptr);
    // The replay variant: owns a terminal with kReadOnlyScrollback rows of scrollback, takes no
    // keys and no input method; selection and scrolling still work.
    static TerminalView *createReadOnly(QWidget *parent = nullptr);
    ~TerminalView() override;

    TerminalEmulator &terminal() const { return *m_term; }
    // Shows another terminal (the pane's active session), sized to the view.
    void setTerminal(TerminalEmulator &term);

    void setTheme(const TermThemeColors &theme);
    // 0 leaves the theme's background unpainted (a window picture shows through), 1 paints it.
    void setBackgroundOpacity(qreal opacity);
    void setPadding(const QMargins &padding);
    // Re-measures the cell and gives the terminal the columns and rows that now fit (its listeners
    // hear of the new size); content stays.
    void setTextStyle(const TerminalTextStyle &style);
    const TerminalTextStyle &textStyle() const { return m_style; }
    const CellMetrics &cellMetrics() const { return m_metrics; }

    void setKeyCallback(KeyCallback callback) { m_onKey = std::move(callback); }
    // Typed and input-method text, with the cursor cell before the text goes in; not pastes.
    void setInsertCallback(InsertCallback callback) { m_onInsert = std::move(callback); }
    // The selected text when a selection drag ends; not for clicks or double-click words.
    void setSelectionFinishedCallback(TextCallback callback) { m_onSelectionFinished = std::move(callback); }
    // The right button going down, at the pointer in view coordinates.
    void setRightClickCallback(PointCallback callback) { m_onRightClick = std::move(callback); }
    // The middle button going down while the program does not have the mouse.
    void setMiddleClickCallback(PointCallback callback) { m_onMiddleClick = std::move(callback); }

    int topRow() const;
    void setTopRow(int row);
    void scrollToBottom();
    // The cursor cell, in view and in window coordinates.
    QRect caretRect() const;
    QRect caretRectInWindow() const;
    TermCellPos cellAt(const QPoint &position) const;

    // The window's frame clock; it runs while the view is shown.
    TermFrameClock &frameClock() { return m_clock; }
    // Runs the window's frame now instead of at the next tick.
    void updateFrame() { m_clock.runFrame(); }
    bool frameClockRunning() const { return m_clock.isActive(); }
    // Runs only while blinking text is on show.
    bool blinkClockRunning() const { return m_blinkTimer.isActive(); }
    // Rows laid out since the view was made; unchanged rows never add to it.
    int laidOutRows() const { return m_cache.laidOutRows(); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintFrame(const TermChangedLines &changed);
    void showPointer(bool programHasMouse);
    void fitTerminal();
    void typeText(const QString &text);
    void autoScroll(int y);
    bool programHasMouse(Qt::KeyboardModifiers modifiers) const;
    // True when the program has the mouse, whether or not the event made a report.
    bool reportMouse(const QMouseEvent &event, TermMouseAction action);
    void reportMouseAt(const QPoint &position, TermMouseAction action, TermMouseButton button,
                       Qt::KeyboardModifiers modifiers);
    void scrollTo(int row);
    void invalidateAll();
    QRect rowRect(int viewRow) const;
    QRect cellRect(int bufferRow, int col, int cells) const;
    void paintSelection(QPainter &painter, int top, int bottom) const;
    void paintCursor(QPainter &painter, int top, int bottom);
    void paintPreedit(QPainter &painter) const;
    void paceFrames(qint64 paintNs);
    void followBlinking();

    std::unique_ptr<TerminalEmulator> m_owned;
    TerminalEmulator *m_term;
    bool m_readOnly = false;
    TermThemeColors m_theme{};
    bool m_hasTheme = false;
    qreal m_backgroundOpacity = 1;
    QMargins m_padding = kDefaultPadding;
    TerminalTextStyle m_style;
    CellMetrics m_metrics;
    TerminalGlyphCache m_glyphs{m_metrics};
    TerminalRowCache m_cache;
    TerminalDamageTracker m_damage;
    TerminalScrollPosition m_scroll;
    TerminalSelectionController m_selection;
    TerminalInputMethod m_inputMethod;
    TermFrameClock m_clock;
    QTimer m_blinkTimer;
    QVariantAnimation *m_scrollAnimation;
    uint64_t m_shownTopLine = UINT64_MAX;
    int m_wheelUnits = 0;
    KeyCallback m_onKey;
    InsertCallback m_onInsert;
    TextCallback m_onSelectionFinished;
    PointCallback m_onRightClick;
    PointCallback m_onMiddleClick;
};
