#pragma once

#include "core/common/observable.h"

#include <QList>
#include <QWidget>

class IconButton;
class IndexState;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QScrollArea;
class QScrollBar;
class TermLogic;
class TermState;
class TermTabItem;

// The tab strip above a pane's terminal: one tab per session of the pane, scrolled sideways by
// arrows or the wheel with fading edges, the add button and, on the main pane, the way back
// to the host list.
class TermTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kMargin = 5;
    static constexpr int kWideRightMargin = 100;
    static constexpr int kRightMargin = 20;
    static constexpr int kScrollStep = 100;
    static constexpr int kScrollMs = 200;
    static constexpr int kFadeSlack = 5;
    static constexpr double kFadeShare = 0.05;
    static constexpr int kDialogSize = 500;
    static constexpr double kClosedMenuWidth = 250;
    static constexpr char kScrollLeftTip[] = "向左滚动";
    static constexpr char kScrollRightTip[] = "向右滚动";

    explicit TermTab(int pane, QWidget *parent = nullptr);

    int pane() const { return m_pane; }
    QList<TermTabItem *> items() const { return m_items; }
    IconButton *backButton() const { return m_back; }
    IconButton *addButton() const { return m_add; }
    IconButton *leftArrow() const { return m_left; }
    IconButton *rightArrow() const { return m_right; }
    QScrollBar *scrollBar() const;
    QGraphicsOpacityEffect *fade() const { return m_fade; }

    void scrollLeft();
    void scrollRight();
    // Re-clamps the offset to the row's extent and re-reads the fades.
    void safeUpdateScrollFade();

    Observable<bool> canScrollLeft{false};
    // Corrected after the first frame.
    Observable<bool> canScrollRight{true};

signals:
    // A tab action is done: the active session of `pane` (of the other pane once `pane` has
    // none) takes the keyboard.
    void keysWanted(int pane);

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildButtons(QHBoxLayout *layout);
    void buildRow(QHBoxLayout *layout);
    void followTerms();
    void followActive();
    void followMargins();
    void followBackIcon();
    void followFades();
    void revealActive(bool settled);
    void updateScrollFade();
    void scrollBy(int delta);
    void wheelBy(QWheelEvent *event);
    void addItem(const QString &id);
    void closeFromButton(const QString &id);
    void showMenu(const QString &id, const QPoint &globalPos);
    void showFastConnectWidget();
    static void showHosts(double menuWidth);

    int m_pane;
    TermLogic &m_logic;
    TermState &m_state;
    IndexState &m_index;
    IconButton *m_back = nullptr;
    IconButton *m_add = nullptr;
    IconButton *m_left = nullptr;
    IconButton *m_right = nullptr;
    QScrollArea *m_area = nullptr;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QList<TermTabItem *> m_items;
};
