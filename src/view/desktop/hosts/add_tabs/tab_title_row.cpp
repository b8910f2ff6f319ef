/*
 * Puts a heading and an add button in one row; the heading's stretch pushes the button to the
 * right edge, and its click is left to whoever takes addButton().
 */
#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include "view/look/icon_button.h"
#include "view/desktop/hosts/add/tab_heading.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kButtonSize = 32;
} // namespace

TabTitleRow::TabTitleRow(const QString &title, QWidget *parent)
    : QWidget(parent), m_add(new IconButton(QStringLiteral("add"), QSize(kButtonSize, kButtonSize), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(TabHeading::make(title), 1);
    row->addWidget(m_add);
}
