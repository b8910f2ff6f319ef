#include "view/desktop/term/page/fast_connect_widget.h"

FastConnectWidget::FastConnectWidget(QWidget *parent) : QWidget(parent)
{
}
