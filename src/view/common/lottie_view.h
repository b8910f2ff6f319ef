#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace rlottie {
class Animation;
}

// Plays a Lottie animation from a Qt resource in a loop, drawn at the widget's size, at most 15 frames a
// second. Each frame is drawn once for the size and pixel ratio it is shown at and replayed from then on.
// It only runs while the widget is shown: a hidden page and a minimised window stop it.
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
    // The frame that many frames on from the one shown, around the loop.
    int stepped(int frames) const;
    const QImage &cachedFrame(QSize pixels, qreal scale);

    std::unique_ptr<rlottie::Animation> m_animation;
    QTimer m_timer;
    int m_frame = 0;
    // Frames of the file from one shown frame to the next.
    int m_step = 1;
    // The frames drawn so far, all for m_framesSize device pixels; a null image is not drawn yet.
    std::vector<QImage> m_frames;
    QSize m_framesSize;
};
