/*
 * Shows the given title in bold in the centre of an otherwise empty page and keeps a copy for
 * title() to return.
 */
#include "view/desktop/index/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTitlePixelSize = 18;
}

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    auto *label = new QLabel(title, this);
    QFont font = label->font();
    font.setPixelSize(kTitlePixelSize);
    font.setBold(true);
    label->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label, 0, Qt::AlignCenter);
}
