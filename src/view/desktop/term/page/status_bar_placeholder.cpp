/*
 * An empty strip of fixed height whose width is left to the layout.
 */
#include "view/desktop/term/page/status_bar_placeholder.h"

StatusBarPlaceholder::StatusBarPlaceholder(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
}
