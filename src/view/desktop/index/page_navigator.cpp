#include "view/desktop/index/page_navigator.h"

#include <QVBoxLayout>

PageNavigator::PageNavigator(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void PageNavigator::replace(QWidget *page)
{
    // The old page may be the one whose button asked for the new page: it goes once that
    // handler has returned.
    if (m_page) {
        m_page->hide();
        m_layout->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = page;
    m_layout->addWidget(page);
    page->show();
}
