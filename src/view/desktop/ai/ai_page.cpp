#include "view/desktop/ai/ai_page.h"

AiPage::AiPage(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}
