/*
 * Makes a label with its font set in pixels, whatever the screen's DPI, and transparent to the
 * mouse so that the widget beneath gets the clicks.
 */
#include "view/desktop/term/command/command_label.h"

#include <QLabel>

QLabel *CommandLabel::make(const QString &text, int pixels, bool bold)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
