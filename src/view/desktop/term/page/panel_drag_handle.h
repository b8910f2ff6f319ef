#pragma once

#include <QWidget>

class TermState;

// The bar at the tool panel's left edge: dragging it sideways resizes the panel within its
// bounds, and the width reached is the one the panel reopens to.
class PanelDragHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 5;
    static constexpr int kBarHeight = 100;
    static constexpr int kMargin = 100;
    static constexpr double kMinPanelWidth = 300;
    static constexpr double kMaxPanelWidth = 600;

    explicit PanelDragHandle(TermState &state, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dragBy(qreal delta);

    TermState &m_state;
    QPointF m_pressedAt;
    qreal m_lastX = 0;
    bool m_dragging = false;
};
