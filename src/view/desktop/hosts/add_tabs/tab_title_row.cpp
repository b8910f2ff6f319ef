#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include "view/desktop/home/icon_button.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kTitlePixels = 18;
constexpr int kButtonSize = 32;
} // namespace

TabTitleRow::TabTitleRow(const QString &title, QWidget *parent)
    : QWidget(parent), m_add(new IconButton(QStringLiteral("add"), QSize(kButtonSize, kButtonSize), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(TabLabel::make(title, kTitlePixels, QFont::DemiBold), 1);
    row->addWidget(m_add);
}
