#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class SystemWindowActions;

// The band along the top of the window by which it is dragged. It is no widget: it watches
// the mouse events that go to the content and its children, lets every one of them through,
// and only when a press in the band turns into a drag asks the window manager to move the
// window.
class DragStrip : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHeight = 54;

    DragStrip(QWidget &content, SystemWindowActions &actions);
    ~DragStrip() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInContent(const QWidget *widget) const;
    void press(QWidget *receiver, const QMouseEvent &event);
    bool move(const QMouseEvent &event);
    void releasePressed();

    QWidget &m_content;
    SystemWindowActions &m_actions;
    QPointer<QWidget> m_pressed;
    QPoint m_pressAt;
};
