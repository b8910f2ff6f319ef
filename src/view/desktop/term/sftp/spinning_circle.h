#pragma once

#include <QTimer>
#include <QWidget>

// A small arc that turns while shown: work under way whose end is not known.
class SpinningCircle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 18;

    explicit SpinningCircle(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_clock;
    int m_angle = 0;
};
