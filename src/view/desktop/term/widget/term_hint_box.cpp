#include "view/desktop/term/widget/term_hint_box.h"

TermHintBox::TermHintBox(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}
