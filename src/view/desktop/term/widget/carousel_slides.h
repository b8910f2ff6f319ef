#pragma once

#include "view/desktop/term/widget/feature_item.h"

#include <QList>
#include <QWidget>

class QPropertyAnimation;

// The slides of the what's-new dialog side by side on a strip that slides to the current one;
// a sideways drag moves to the neighbour.
class CarouselSlides : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSwipeDistance = 60;

    CarouselSlides(const QList<FeatureItem> &items, int slideMs, QWidget *parent = nullptr);

    int count() const { return int(m_pages.size()); }
    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index);

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutPages();

    QWidget *m_strip;
    QList<QWidget *> m_pages;
    QPropertyAnimation *m_slide;
    int m_index = 0;
    int m_pressX = 0;
};
