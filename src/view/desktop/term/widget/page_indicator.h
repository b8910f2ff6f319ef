#pragma once

#include <QWidget>

class QVariantAnimation;

// One bar per slide: the current one wide and in the primary colour, the others narrow and
// grey; a change of slide eases over.
class PageIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 8;
    static constexpr int kGap = 4;
    static constexpr int kWide = 16;
    static constexpr int kNarrow = 8;
    static constexpr int kChangeMs = 200;

    explicit PageIndicator(int count, QWidget *parent = nullptr);

    void setCurrent(int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count;
    int m_from = 0;
    int m_to = 0;
    qreal m_progress = 1;
    QVariantAnimation *m_animation;
};
