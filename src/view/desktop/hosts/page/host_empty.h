#pragma once

#include <QWidget>

class LottieView;

// What the page shows while no host is stored: the animation above "暂无主机".
class HostEmpty : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kAnimation[] = ":/static/img/not_host.json";
    static constexpr char kText[] = "暂无主机";
    static constexpr int kAnimationSize = 300;
    // Of the window's width.
    static constexpr double kTopMarginShare = 0.04;

    explicit HostEmpty(QWidget *parent = nullptr);

    LottieView *animation() const { return m_animation; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindowWidth();

    LottieView *m_animation;
    QWidget *m_topMargin;
};
