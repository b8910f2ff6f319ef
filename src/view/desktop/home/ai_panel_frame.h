#pragma once

#include <QWidget>

class AiLogic;
class AiPage;
class IconButton;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

// The floating assistant panel over the window's content, docked at the top left or top right.
// Hidden, it waits slid out beyond its side and fully transparent; every change of side or
// visibility glides there.
class AiPanelFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr double kHeightShare = 0.94;
    static constexpr double kTopShare = 0.03;
    static constexpr int kSideMargin = 15;
    static constexpr int kAnimationMs = 300;
    static constexpr int kButtonSize = 30;
    static constexpr int kButtonInset = 10;
    static constexpr int kRightArrowInset = 50;
    static constexpr char kLeftIcon[] = "arrow_back";
    static constexpr char kRightIcon[] = "arrow_forward";
    static constexpr char kCloseIcon[] = "close";

    AiPanelFrame(AiLogic &logic, QWidget *parent);

    // Where the panel ends up for the current flags in a window of `area`.
    QRect targetGeometry(QSize area) const;
    // Jumps to the place for the current flags, as after a resize of the window.
    void settle();

    IconButton *leftButton() const { return m_left; }
    IconButton *rightButton() const { return m_right; }
    IconButton *closeButton() const { return m_close; }
    qreal opacity() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void glide();
    void placeButtons();

    AiLogic &m_logic;
    AiPage *m_page;
    IconButton *m_left;
    IconButton *m_right;
    IconButton *m_close;
    QGraphicsOpacityEffect *m_fade;
    QPropertyAnimation *m_slide;
    QPropertyAnimation *m_fadeAnimation;
};
