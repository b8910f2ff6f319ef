#pragma once

#include <QWidget>

class SystemWindowActions;

// One piece of the window's resize border: a strip along an edge or a square at a corner.
// Dragging it hands the resize from that edge or corner to the window manager; a double click
// on the top or bottom strip stretches the window to the screen's full height. The hand-over
// waits for the pointer to move, since the window manager keeps the clicks it takes.
class ResizeGrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kThickness = 8;

    ResizeGrip(Qt::Edges edges, SystemWindowActions &actions, QWidget *parent);

    Qt::Edges edges() const { return m_edges; }
    // Takes its place along the edges of the parent's rectangle.
    void place(QSize area);

    static Qt::CursorShape cursorFor(Qt::Edges edges);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool isVerticalStrip() const;
    void maximiseVertically();

    Qt::Edges m_edges;
    SystemWindowActions &m_actions;
    bool m_pressed = false;
};
