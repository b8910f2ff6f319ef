#pragma once

#include <QPointer>
#include <QWidget>

class ShortcutWidget;
class TermLogic;

// The key-binding editor: a panel 800 px wide floating over the window, 60 % of the window's
// height when opened, closed only by its cross. Closed, it keeps its place in the window with
// no height, for the next opening.
class ShortcutOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 800;
    static constexpr double kHeightShare = 0.6;
    static constexpr int kRadius = 16;
    static constexpr QRgb kBackdrop = 0xE01E2126;

    // Opens the panel over the window of `context` (the active window when null), or refreshes
    // it when it is open.
    static ShortcutOverlay *show(QWidget *context);

    int overlayHeight() const { return m_height; }
    void closePanel();
    ShortcutWidget *grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShortcutOverlay(TermLogic &logic, QWidget *window);

    void refresh();
    void place();

    TermLogic &m_logic;
    ShortcutWidget *m_grid;
    int m_height = 0;
};
