#pragma once

#include <QColor>
#include <QWidget>

class FastConnectWidget;
class QPainter;

// What a pane without sessions shows: quick connect on a frosted panel in the pane's middle.
class EmptyPaneState : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 380;
    static constexpr double kHeightShare = 0.7;
    static constexpr int kPadding = 8;

    explicit EmptyPaneState(QWidget *parent = nullptr);

    static QColor fillFor(bool dark, const QColor &background);
    QRect panelRect() const;
    FastConnectWidget *fastConnect() const { return m_fastConnect; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintBlurredPicture(QPainter &painter) const;

    FastConnectWidget *m_fastConnect;
};
