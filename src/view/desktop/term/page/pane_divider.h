#pragma once

#include <QWidget>

// The strip between the two panes; dragging it sideways reports each step of the pointer.
class PaneDivider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 10;

    explicit PaneDivider(QWidget *parent = nullptr);

signals:
    void dragged(qreal delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    qreal m_lastX = 0;
};
