/*
 * Builds the three toolbar buttons and passes their clicks on. Restore and sync go to the shared
 * HostsLogic, while adding a host opens the editor dialog directly.
 */
#include "view/desktop/hosts/page/filter_button.h"

#include "core/common/locator.h"
#include "view/common/material_icon.h"
#include "view/desktop/hosts/add/add_page.h"
#include "view/desktop/hosts/hosts_logic.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

// The buttons are made without a parent; adding them to the layout of this widget makes them its
// children.
FilterButton::FilterButton(QWidget *parent)
    : QWidget(parent),
      m_logic(Locator::getOrPut<HostsLogic>()),
      m_add(button("add", kAdd)),
      m_restore(button("cloud_download", kRestore)),
      m_sync(button("sync", kSync))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *each : {m_add, m_restore, m_sync})
        layout->addWidget(each);
    // No host id is passed here, whereas a row's edit button opens the same dialog with the id of
    // its host.
    connect(m_add, &QPushButton::clicked, this, [] { AddPage::showDialog(QString()); });
    connect(m_restore, &QPushButton::clicked, this, [this] { m_logic.restoreNow(); });
    connect(m_sync, &QPushButton::clicked, this, [this] { m_logic.syncNow(); });
}

QPushButton *FilterButton::button(const char *icon, const char *text)
{
    auto *made = new QPushButton(MaterialIcon::icon(QString::fromLatin1(icon), Qt::white, kIconSize),
                                 QCoreApplication::translate("FilterButton", text));
    made->setIconSize(QSize(kIconSize, kIconSize));
    made->setCursor(Qt::PointingHandCursor);
    return made;
}
