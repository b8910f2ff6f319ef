#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace rlottie {
class Animation;
}

// Plays a Lottie animation from a Qt resource in a loop, drawn at the widget's size. It only
// runs while the widget is shown.
class LottieView : public QWidget
{
    Q_OBJECT

public:
    // `resource` is a path such as ":/static/img/not_host.json".
    explicit LottieView(const QString &resource, QWidget *parent = nullptr);
    ~LottieView() override;

    bool isLoaded() const { return m_animation != nullptr; }
    int frameCount() const;
    bool isPlaying() const { return m_timer.isActive(); }
    // The animation's own size.
    QSize sizeHint() const override;
    // One frame drawn into a transparent image of that size, keeping the aspect ratio.
    QImage renderFrame(int frame, QSize size) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void advance();

    std::unique_ptr<rlottie::Animation> m_animation;
    QTimer m_timer;
    int m_frame = 0;
};
