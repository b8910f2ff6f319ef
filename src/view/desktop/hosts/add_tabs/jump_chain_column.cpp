/*
 * Shows the jump chain as a scrolling column: the hops, their count, then the target host. A
 * change of the form's hop ids or of the stored hosts rebuilds all entries, whereas a change of
 * the ping results only refreshes the latency texts. Dragging or removing a hop goes to m_jump,
 * and the view follows when the hop ids report the change.
 */
#include "view/desktop/hosts/add_tabs/jump_chain_column.h"

#include "core/common/locator.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/host/host_state.h"
#include "view/desktop/hosts/add_state.h"
#include "view/desktop/hosts/add_tabs/chain_entry.h"
#include "view/desktop/hosts/add_tabs/chain_list.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"
#include "view/desktop/hosts/host_jump_state.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kHopCountPixels = 14;
constexpr int kSpacing = 8;
} // namespace

JumpChainColumn::JumpChainColumn(HostJumpState &jump, AddState &form, QWidget *parent)
    : QWidget(parent)
    , m_jump(jump)
    , m_form(form)
    , m_hostService(Locator::getOrPut<HostServiceLogic>())
    , m_hops(new ChainList)
    , m_hopCount(TabLabel::make({}, kHopCountPixels, QFont::DemiBold))
    , m_targetSlot(new QVBoxLayout)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(m_hops);
    column->addSpacing(kHopCountGap);
    column->addWidget(m_hopCount);
    m_targetSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_targetSlot);
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The list only reports the move, with `to` counted before the hop is taken out, and the
    // numbers are passed on as they are.
    connect(m_hops, &ChainList::moved, this, [this](int from, int to) { m_jump.moveHop(from, to); });
    connect(&m_form.jumpHostIds, &ObservableBase::changed, this, &JumpChainColumn::rebuild);
    connect(&m_hostService.state.hosts, &ObservableBase::changed, this, &JumpChainColumn::rebuild);
    // Kept apart from rebuild(), which asks for a ping for each entry with an id: a result that
    // came in would otherwise start the next round of requests.
    connect(&m_jump.pingById, &ObservableBase::changed, this, &JumpChainColumn::showLatencies);
    rebuild();
}

void JumpChainColumn::rebuild()
{
    QList<QWidget *> hops;
    for (const HostJumpState::Ptr &host : m_jump.shownHops())
        hops.append(entryFor(host, false));
    m_hops->setEntries(hops);
    // Counted from the form's ids, not from the entries built above.
    m_hopCount->setText(HostJumpState::hopCountText(m_form.jumpHostIds.size()));
    // Null on the first pass, when no target has been made yet.
    if (m_target) {
        m_target->hide();
        m_target->deleteLater();
    }
    m_target = entryFor(targetHost(), true);
    m_targetSlot->addWidget(m_target);
    // The new entries have empty latency lines; this fills them from the results already known.
    showLatencies();
}

std::shared_ptr<HostModel> JumpChainColumn::targetHost() const
{
    // A stored host is shown with its stored values, even if the form's text fields have been
    // edited since.
    if (HostJumpState::Ptr stored = m_hostService.getHostById(m_form.id.value()))
        return stored;
    auto placeholder = std::make_shared<HostModel>();
    placeholder->name = tr(kPlaceholderName);
    placeholder->ipAddress = m_form.ipAddress;
    return placeholder;
}

ChainEntry *JumpChainColumn::entryFor(const std::shared_ptr<HostModel> &host, bool target)
{
    auto *entry = new ChainEntry(*host, target ? ChainEntry::Kind::Target : ChainEntry::Kind::Hop);
    // The result is not awaited here; showLatencies() reads it from pingById.
    if (!host->id.isEmpty())
        m_jump.loadPing(host);
    // Connected for the target as well, where it has no effect because a target has no close
    // button.
    connect(entry, &ChainEntry::removeClicked, this, [this, id = host->id] { m_jump.removeHop(id); });
    return entry;
}

QList<ChainEntry *> JumpChainColumn::entries() const
{
    QList<ChainEntry *> all;
    // The cast holds because rebuild() fills the list only with what entryFor() returns.
    for (QWidget *hop : m_hops->entries())
        all.append(static_cast<ChainEntry *>(hop));
    // The target comes last, as on screen.
    all.append(m_target);
    return all;
}

void JumpChainColumn::showLatencies()
{
    const QHash<QString, int> &pings = m_jump.pingById.value();
    for (ChainEntry *entry : entries()) {
        // Without this check an entry with no id would be looked up, not found, and shown as being
        // measured for good.
        if (entry->hostId().isEmpty()) {
            entry->setLatency(HopLatency::unmeasured());
            continue;
        }
        const auto found = pings.constFind(entry->hostId());
        // An id missing from the hash means no result yet and shows as measuring; -1 shows as a
        // timeout, and 45 as "45 ms" in green.
        entry->setLatency(HopLatency::of(found == pings.cend() ? std::nullopt : std::optional<int>(*found)));
    }
}
