/*
 * Assembles the host list page and keeps two parts of it current. The host service's list drives
 * the count and the choice between table and empty view. The auto-sync flag travels from the
 * stored settings into HostsState, whose change signal then raises the toast.
 */
#include "view/desktop/hosts/page/hosts_page.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "view/desktop/home/home_logic.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/filter_button.h"
#include "view/desktop/hosts/page/host_empty.h"
#include "view/desktop/hosts/page/hosts_table.h"
#include "view/desktop/hosts/page/search_bar.h"
#include "view/desktop/index/index_logic.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QString translated(const char *text)
{
    return QCoreApplication::translate("HostsPage", text);
}
} // namespace

HostsPage::HostsPage(QWidget *parent)
    : QWidget(parent),
      m_logic(Locator::getOrPut<HostsLogic>()),
      m_hosts(Locator::getOrPut<HostServiceLogic>()),
      m_configs(Locator::getOrPut<ConfigServiceLogic>()),
      m_count(new QLabel),
      m_searchBar(new SearchBar),
      m_toolbar(new FilterButton),
      m_stack(new QStackedWidget),
      m_table(new HostsTable),
      m_empty(new HostEmpty)
{
    // The results are not used; the calls make sure both controllers exist once the page does.
    Locator::getOrPut<IndexLogic>();
    Locator::getOrPut<HomeLogic>();
    auto *title = new QLabel(translated(kTitle));
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_searchBar, 1);
    bar->addWidget(m_toolbar);
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_empty);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(title);
    layout->addWidget(m_count);
    layout->addLayout(bar);
    layout->addWidget(m_stack, 1);

    connect(&m_hosts.state.hosts, &ObservableBase::changed, this, &HostsPage::followHosts);
    // Hosts loaded before the page was built send no further signal, so the first state is read
    // directly.
    followHosts();
    // Connected before the setting is read, so the toast is not missed if the value arrives at
    // once.
    connect(&m_logic.state().autoSync, &ObservableBase::changed, this, &HostsPage::followAutoSync);
    readAutoSync();
}

bool HostsPage::showsTable() const
{
    return m_stack->currentWidget() == m_table;
}

void HostsPage::followHosts()
{
    // Counts every stored host, not the filtered ones, so a search without a match still leaves
    // the table up.
    const qsizetype stored = m_hosts.state.hosts.size();
    m_count->setText(translated(kCountBefore) + QString::number(stored) + translated(kCountAfter));
    m_stack->setCurrentWidget(stored > 0 ? static_cast<QWidget *>(m_table) : m_empty);
}

void HostsPage::readAutoSync()
{
    HostsState &state = m_logic.state();
    const ConfigValues &values = m_configs.state.values;
    // The callback captures the state and the settings but not the page, so it does not depend on
    // the page still being there when loading ends.
    m_configs.whenLoaded([&state, &values](Status loaded) {
        // A failed load is reported and leaves the flag as it was.
        if (!loaded)
            return ErrorHook::report(loaded.error());
        state.autoSync.set(values.get(config_key::openSync));
    });
}

void HostsPage::followAutoSync()
{
    // Switching off shows nothing, and after two toasts this page stays silent. The count is the
    // page's own, so a rebuilt page starts again from 0.
    if (!m_logic.state().autoSync.value() || m_syncToastCount >= kMaxSyncToasts)
        return;
    ++m_syncToastCount;
    Toast::show(translated(kSyncToastTitle), translated(kSyncToastText), Toast::Kind::Success);
}
