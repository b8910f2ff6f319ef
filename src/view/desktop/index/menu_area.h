#pragma once

#include "core/common/observable.h"

#include <QPointer>
#include <QWidget>

class MenuPage;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

// The box the side menu lives in, as wide as the observed menu width. Each change of width is
// animated; a width of 0 fades the menu out and removes it, a positive width after 0 fades a
// new menu in. The menu keeps its width while the box is narrower, so it is clipped, not
// squeezed.
class MenuArea : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int boxWidth READ width WRITE setBoxWidth)
public:
    static constexpr int kDurationMs = 300;

    explicit MenuArea(Observable<double> &menuWidth, QWidget *parent = nullptr);

    // The menu shown, also while it fades out; null while there is none.
    MenuPage *menu() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int targetWidth() const;
    void follow();
    void bringMenuIn(int width);
    void takeMenuOut();
    void animateTo(int width);
    void settle();
    void setBoxWidth(int width);
    void placeMenu();
    void fade(int fullWidth, qreal opacity);

    Observable<double> &m_menuWidth;
    QPropertyAnimation *m_animation;
    QPointer<MenuPage> m_menu;
    // Only while the menu fades in or out; its opacity follows the box's share of fullWidth.
    QPointer<QGraphicsOpacityEffect> m_fade;
    int m_fullWidth = 0;
    bool m_leaving = false;
};
