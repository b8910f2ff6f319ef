#pragma once

#include <QWidget>

class QPushButton;

// Asks whether to quit, as a modal layer over the whole window: the layer takes every click,
// and one beside the card counts as "取消". It removes itself once answered.
class QuitDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "确定要退出Ovrant吗？";
    static constexpr int kCardWidth = 360;
    static constexpr int kCardHeight = 150;
    static constexpr QRgb kDim = 0x80000000;

    explicit QuitDialog(QWidget *window);

    QWidget *card() const { return m_card; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

signals:
    void confirmed();
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitWindow();
    void answer(bool confirm);

    QWidget *m_card;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};
