#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

class TermModel;

// One session's tab: the host's name on a rounded box coloured by the tab's state, and a close
// button that grows in while the pointer is over it.
class TermTabItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;
    static constexpr int kBoxHeight = 40;
    static constexpr int kRadius = 10;
    static constexpr int kMaxNameWidth = 160;
    static constexpr int kCloseIconSize = 14;

    TermTabItem(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    const std::shared_ptr<TermModel> &session() const { return m_session; }
    void setActive(bool active);
    bool isHovered() const { return m_hovered; }
    QColor backgroundColor() const { return m_background; }
    QColor textColor() const { return m_text; }
    // Where the close button is while it shows, in the tab's coordinates; empty otherwise.
    QRect closeRect() const;

    QSize sizeHint() const override;

signals:
    void clicked();
    void closeClicked();
    void menuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);
    void followColors();
    static void animate(QVariantAnimation &animation, const QVariant &from, const QVariant &to);
    static bool isDark();
    QRect boxRect() const;
    int nameWidth() const;
    QString shownName() const;

    std::shared_ptr<TermModel> m_session;
    bool m_active = false;
    bool m_hovered = false;
    QColor m_background;
    QColor m_text;
    qreal m_grown = 0;
    QVariantAnimation m_backgroundAnimation;
    QVariantAnimation m_textAnimation;
    QVariantAnimation m_growAnimation;
};
