/*
 * Builds labels with a pixel-sized font and colours them through the palette.
 */
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QLabel>
#include <QPalette>

QLabel *TabLabel::make(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    setColor(label, color);
    return label;
}

void TabLabel::setColor(QWidget *label, const QColor &color)
{
    // A default palette sets no colours of its own, so an earlier one is dropped and the label
    // inherits again.
    if (!color.isValid())
        return label->setPalette(QPalette());
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
