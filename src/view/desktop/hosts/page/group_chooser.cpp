/*
 * Hides the combo box's own arrow through a style sheet and paints an icon in its place.
 */
#include "view/desktop/hosts/page/group_chooser.h"

#include "view/common/material_icon.h"

#include <QPainter>

GroupChooser::GroupChooser(QWidget *parent) : QComboBox(parent)
{
    // The style's own arrow box would sit outside the field's rounded border.
    setStyleSheet(QStringLiteral("QComboBox::drop-down { border: none; background: transparent; width: %1px; }")
                      .arg(kArrowSize + kArrowMargin));
}

void GroupChooser::paintEvent(QPaintEvent *event)
{
    // The field is painted first, so that the arrow lands on top of it.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QPixmap arrow = MaterialIcon::pixmap(QStringLiteral("expand_more"), palette().color(QPalette::PlaceholderText), kArrowSize);
    // The arrow covers the strip from 28 to 8 pixels before the right edge.
    painter.drawPixmap(width() - kArrowSize - kArrowMargin, (height() - kArrowSize) / 2, arrow);
}
