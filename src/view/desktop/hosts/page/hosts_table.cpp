/*
 * Keeps the list of host rows in step with the observed state. The constructor puts a header above
 * a scrolling body, then ties five observables to rebuild(), which drops the old rows and makes
 * new ones. The selection goes to followTicks() instead, which shows or hides the floating button
 * and leaves the rows alone. That button is in no layout, so resizeEvent() has to place it.
 */
#include "view/desktop/hosts/page/hosts_table.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/batch_connect_button.h"
#include "view/desktop/hosts/page/host_row.h"
#include "view/desktop/hosts/page/hosts_table_header.h"

#include <QScrollArea>
#include <QVBoxLayout>

HostsTable::HostsTable(QWidget *parent)
    : QWidget(parent),
      m_logic(Locator::getOrPut<HostsLogic>()),
      m_hosts(Locator::getOrPut<HostServiceLogic>()),
      m_groups(Locator::getOrPut<GroupServiceLogic>()),
      m_header(new HostsTableHeader(m_logic, this)),
      m_body(new QWidget),
      m_bodyLayout(new QVBoxLayout(m_body)),
      m_batch(new BatchConnectButton(this))
{
    // Room below the last row, so that the floating button never covers it for good.
    m_bodyLayout->setContentsMargins(0, 0, 0, BatchConnectButton::kDiameter + kButtonMargin);
    m_bodyLayout->setSpacing(0);
    // Stays the last item, since rebuild() inserts rows in front of it. It takes the spare height,
    // so a short list sits at the top.
    m_bodyLayout->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(scroll, 1);

    HostsState &state = m_logic.state();
    for (ObservableBase *source : std::initializer_list<ObservableBase *>{
             &state.groupFilter, &state.keyword, &state.hideAddress, &m_hosts.state.hosts, &m_groups.state.groups})
        connect(source, &ObservableBase::changed, this, &HostsTable::rebuild);
    connect(&state.selectedHosts, &ObservableBase::changed, this, &HostsTable::followTicks);
    connect(m_batch, &BatchConnectButton::clicked, this, [this] { m_logic.connectSelected(); });
    // The connections report later changes only, so both handlers run once for the state that is
    // already there.
    rebuild();
    followTicks();
}

void HostsTable::rebuild()
{
    for (HostRow *row : std::as_const(m_rows)) {
        // Later: the rebuild may come from within one of the rows' own handlers.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // The row that set the id is on its way out, so no stale id may remain for the new rows.
    hoveredHostId.set({});
    // No stored host (also while the collection is still opening): the page shows the empty
    // view, and the list's first load rebuilds this.
    if (m_hosts.state.hosts.size() == 0)
        return;
    // The old rows are gone by now, so a failure here leaves the list empty and goes to the error
    // hook.
    const Result<QList<HostsLogic::Ptr>> listed = m_logic.listedHosts();
    if (!listed)
        return ErrorHook::report(listed.error());
    for (const HostsLogic::Ptr &host : listed.value()) {
        const GroupServiceLogic::Ptr group = m_groups.getGroupById(host->groupId);
        // The number of rows made so far serves as both the row's index and its layout position:
        // after two rows the next gets 2 and lands just before the stretch.
        auto *row = new HostRow(m_logic, host, group.get(), int(m_rows.size()), hoveredHostId, m_body);
        m_bodyLayout->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
}

void HostsTable::followTicks()
{
    m_batch->setVisible(!m_logic.state().selectedHosts.value().isEmpty());
    // The scroll area joined this widget after the button was made and so lies above it in the
    // stacking order; without raising, the button would be covered.
    m_batch->raise();
}

void HostsTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBatchButton();
}

void HostsTable::placeBatchButton()
{
    // Measured from the bottom right corner: with a table 800 wide and a button 50 wide, x is 800
    // - 50 - 24 = 726.
    m_batch->move(width() - m_batch->width() - kButtonMargin, height() - m_batch->height() - kButtonMargin);
}
