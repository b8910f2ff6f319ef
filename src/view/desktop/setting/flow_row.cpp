/*
 * Measuring and placing share one walk over the items, arrange, so the height promised to the
 * parent layout matches the positions set on a resize. Items are taken at their size hints and are
 * not stretched.
 */
#include "view/desktop/setting/flow_row.h"

#include <algorithm>

FlowRow::FlowRow(int spacing, QWidget *parent) : QWidget(parent), m_spacing(spacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowRow::addItem(QWidget *item)
{
    item->setParent(this);
    m_items.append(item);
    item->show();
    updateGeometry();
}

// With width 100 and spacing 10, items of 40x20, 50x30 and 30x20 go to (0,0), (50,0) and (0,40):
// the second ends exactly at 100 and stays, the third wraps. The height is 40 + 20 = 60.
int FlowRow::arrange(int width, bool place) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget *item : m_items) {
        const QSize size = item->sizeHint();
        // Without x > 0, an item wider than the row would leave an empty line above itself.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(x, y, size.width(), size.height());
        x += size.width() + m_spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize FlowRow::sizeHint() const
{
    // At width 0 nearly every item would wrap and the hint would be far too tall, so 600 is
    // assumed.
    return {width() > 0 ? width() : 600, heightForWidth(width() > 0 ? width() : 600)};
}

QSize FlowRow::minimumSizeHint() const
{
    int widest = 0;
    for (QWidget *item : m_items)
        widest = std::max(widest, item->sizeHint().width());
    return {widest, heightForWidth(std::max(widest, width()))};
}

void FlowRow::resizeEvent(QResizeEvent *)
{
    arrange(width(), true);
}
