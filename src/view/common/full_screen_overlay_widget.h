#pragma once

#include <QRgb>
#include <QWidget>

// A layer over the whole window, dimmed, with a card in its centre holding the child. A click
// on the card stays there; a click anywhere else asks to close the layer.
class FullScreenOverlayWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 300;
    static constexpr int kCardHeight = 450;
    static constexpr int kCornerRadius = 10;
    static constexpr int kFadeMs = 200;
    static constexpr QRgb kDim = 0x99000000;

    // `window` becomes the parent; the layer follows its size.
    FullScreenOverlayWidget(QWidget *child, QWidget *window);

    QWidget *card() const { return m_card; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitWindow();
    void fadeIn();

    QWidget *m_card;
};
