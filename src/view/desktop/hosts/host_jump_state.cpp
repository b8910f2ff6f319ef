/*
 * Holds the offered hosts, edits the form's chain and keeps the measured latencies. Changes of the
 * stored hosts and searches both end in filteredHosts, while chain edits go to the form's
 * jumpHostIds, so views follow by listening to these observables. The chain holds only ids, which
 * may outlive their hosts; shownHops and moveHop therefore look each one up.
 */
#include "view/desktop/hosts/host_jump_state.h"

#include "core/common/locator.h"
#include "core/logic/host/host_service_logic.h"
#include "view/desktop/hosts/host_latency.h"
#include "view/desktop/hosts/add_state.h"

namespace {

constexpr QStringView kHopCountStart = u"    当前主机共 ";
constexpr QStringView kHopCountEnd = u" 层跳板";
constexpr QStringView kHopCountWarning = u" 层跳板, 请注意延迟!";

bool matches(const HostModel &host, const QString &text)
{
    // Every text contains the empty one, which is why clearing the search brings all hosts back.
    return host.name.contains(text) || host.ipAddress.contains(text) || host.remark.value_or(QString()).contains(text);
}

} // namespace

HostJumpState::HostJumpState(AddState &form) : m_form(form), m_hostService(Locator::getOrPut<HostServiceLogic>())
{
    // Connected before onInit, so a change which that call raises already fills filteredHosts.
    QObject::connect(&m_hostService.state.hosts, &ObservableBase::changed, &m_alive, [this] { showAll(); });
    m_hostService.onInit();
}

void HostJumpState::showAll()
{
    filteredHosts.assign(m_hostService.state.hosts.value());
}

void HostJumpState::search(const QString &text)
{
    QList<Ptr> found;
    for (const Ptr &host : m_hostService.state.hosts.value()) {
        if (matches(*host, text))
            found.append(host);
    }
    filteredHosts.assign(found);
}

void HostJumpState::addHop(const QString &id)
{
    if (m_form.jumpHostIds.value().contains(id))
        return;
    m_form.jumpHostIds.append(id);
}

void HostJumpState::removeHop(const QString &id)
{
    const qsizetype index = m_form.jumpHostIds.value().indexOf(id);
    if (index >= 0)
        m_form.jumpHostIds.removeAt(index);
    // Forgetting the latency lets loadPing measure the host again if it is chained once more.
    QHash<QString, int> pings = pingById.value();
    if (pings.remove(id))
        pingById.set(pings);
}

QList<HostJumpState::Ptr> HostJumpState::shownHops() const
{
    QList<Ptr> shown;
    for (const QString &id : m_form.jumpHostIds.value()) {
        if (Ptr host = m_hostService.getHostById(id))
            shown.append(host);
    }
    return shown;
}

void HostJumpState::moveHop(int from, int to)
{
    QStringList shown;
    for (const Ptr &host : shownHops())
        shown.append(host->id);
    if (from < 0 || from >= shown.size() || to < 0 || to > shown.size())
        return;
    // Taking the hop out shifts later positions down by one: moving 0 to 2 in A, B, C inserts at 1
    // and gives B, A, C.
    shown.insert(from < to ? to - 1 : to, shown.takeAt(from));
    // The shown hops fill the slots they held, in their new order.
    QList<QString> chain = m_form.jumpHostIds.value();
    // With X gone, the chain A, X, B and a move from 0 to 2 become B, X, A.
    qsizetype next = 0;
    for (QString &id : chain) {
        if (m_hostService.getHostById(id))
            id = shown.at(next++);
    }
    m_form.jumpHostIds.assign(chain);
}

QString HostJumpState::hopCountText(qsizetype hops)
{
    // Three hops still get the plain ending; the warning starts at four.
    const QStringView end = hops > kManyHops ? kHopCountWarning : kHopCountEnd;
    QString text = kHopCountStart.toString();
    text.append(QString::number(hops));
    text.append(end);
    return text;
}

void HostJumpState::loadPing(const Ptr &host)
{
    if (pingById.value().contains(host->id))
        return;
    HostLatency::measure(host->ipAddress, &m_alive, [this, id = host->id](LatencyProbe::Outcome outcome) {
        QHash<QString, int> pings = pingById.value();
        pings.insert(id, outcome.milliseconds);
        pingById.set(pings);
    });
}
