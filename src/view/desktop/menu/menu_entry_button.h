#pragma once

#include "view/desktop/menu/menu_entry.h"

#include <QAbstractButton>

class QVariantAnimation;

// One entry of the side menu: icon and text, drawn in the primary colour and bold while
// selected, on a light rounded background while selected or under the pointer.
class MenuEntryButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kBackgroundMs = 200;
    static constexpr char kBetaText[] = "BETA";

    MenuEntryButton(const MenuEntry &entry, QWidget *parent = nullptr);

    const MenuEntry &entry() const { return m_entry; }
    bool isSelected() const { return m_selected; }
    bool hasBackground() const { return m_selected || m_hovered; }
    void setLooks(bool selected, bool hovered);

    QSize sizeHint() const override;

signals:
    void pointerInside(bool inside);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void paintBadge(QPainter &painter, int left) const;

    const MenuEntry &m_entry;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pointerInside = false;
    QVariantAnimation *m_background;
    // 0 without background, 1 with it.
    qreal m_level = 0;
};
