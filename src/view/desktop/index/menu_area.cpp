/*
 * Turns changes of the observed width into an animation of the box and into the making and removal
 * of the menu. follow() chooses between fading out, fading in and a plain change of width. The
 * animation then writes boxWidth, and setBoxWidth() moves the opacity along with it. settle() ends
 * each run: it deletes a menu that was leaving, or removes the fade from one that stays.
 */
#include "view/desktop/index/menu_area.h"

#include "view/desktop/menu/menu_page.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

MenuArea::MenuArea(Observable<double> &menuWidth, QWidget *parent)
    : QWidget(parent), m_menuWidth(menuWidth), m_animation(new QPropertyAnimation(this, "boxWidth", this))
{
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QPropertyAnimation::finished, this, &MenuArea::settle);
    connect(&m_menuWidth, &ObservableBase::changed, this, &MenuArea::follow);
    // The first width is applied without animation.
    const int width = targetWidth();
    setFixedWidth(width);
    if (width > 0) {
        m_menu = new MenuPage(this);
        placeMenu();
    }
}

MenuPage *MenuArea::menu() const
{
    return m_menu;
}

void MenuArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMenu();
}

int MenuArea::targetWidth() const
{
    const double width = m_menuWidth.value();
    // NaN has no meaningful rounding and is treated like zero or less: no menu. A width of 0.4
    // rounds to 0 and hides it as well.
    if (std::isnan(width) || width <= 0)
        return 0;
    return int(std::lround(width));
}

void MenuArea::follow()
{
    const int width = targetWidth();
    if (width == 0)
        return takeMenuOut();
    if (!m_menu || m_leaving)
        return bringMenuIn(width);
    animateTo(width);
}

void MenuArea::bringMenuIn(int width)
{
    // A menu still fading out makes room for the new one at once.
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
    }
    m_leaving = false;
    m_menu = new MenuPage(this);
    fade(width, 0);
    m_menu->show();
    animateTo(width);
}

void MenuArea::takeMenuOut()
{
    // A second 0 during the fade must not start it over, or the opacity would jump back to 1.
    if (m_menu && !m_leaving) {
        m_leaving = true;
        fade(this->width(), 1);
    }
    animateTo(0);
}

void MenuArea::fade(int fullWidth, qreal opacity)
{
    m_fullWidth = fullWidth;
    m_fade = new QGraphicsOpacityEffect(m_menu);
    m_fade->setOpacity(opacity);
    m_menu->setGraphicsEffect(m_fade);
    placeMenu();
}

void MenuArea::animateTo(int width)
{
    // Stopping early does not emit finished(), so settle() is not run for the abandoned move. The
    // new one starts from the width reached so far.
    m_animation->stop();
    if (this->width() == width)
        return settle();
    m_animation->setStartValue(this->width());
    m_animation->setEndValue(width);
    m_animation->start();
}

void MenuArea::settle()
{
    if (m_leaving) {
        // The effect is a child of the menu and goes with it, which clears both guarded pointers.
        delete m_menu;
        m_leaving = false;
        return;
    }
    // The widget owns its effect and deletes it here, so m_fade becomes null and placeMenu() goes
    // back to the box's width.
    if (m_menu && m_fade)
        m_menu->setGraphicsEffect(nullptr);
    placeMenu();
}

void MenuArea::setBoxWidth(int width)
{
    setFixedWidth(width);
    // With a full width of 220, a box of 55 gives an opacity of 0.25. The clamp covers a box that
    // grows wider than the full width.
    if (m_fade && m_fullWidth > 0)
        m_fade->setOpacity(std::clamp(qreal(width) / m_fullWidth, 0.0, 1.0));
}

void MenuArea::placeMenu()
{
    if (!m_menu)
        return;
    const int width = m_fade ? std::max(this->width(), m_fullWidth) : this->width();
    m_menu->setGeometry(0, 0, width, height());
}
