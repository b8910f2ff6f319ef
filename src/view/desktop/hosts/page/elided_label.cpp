/*
 * Keeps the whole text in the QLabel and cuts it only while painting, so a resized cell shows more
 * or less of it without the text being set again.
 */
#include "view/desktop/hosts/page/elided_label.h"

#include <QPainter>

ElidedLabel::ElidedLabel(const QString &text, bool withToolTip, QWidget *parent)
    : QLabel(parent), m_withToolTip(withToolTip)
{
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    setText(text);
    if (m_withToolTip)
        setToolTip(text);
}

void ElidedLabel::setTextColor(const QColor &color)
{
    m_color = color;
    // The label's own code knows nothing of this colour, so the repaint has to be asked for here.
    update();
}

QColor ElidedLabel::textColor() const
{
    return m_color.isValid() ? m_color : palette().color(foregroundRole());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The text is cut rather than widening the column.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    // QLabel's own painting is left out, as it would draw the uncut text as well.
    QPainter painter(this);
    painter.setPen(textColor());
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}
