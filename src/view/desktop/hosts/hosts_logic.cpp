/*
 * Carries out the host page's actions between the stored hosts, the page state and the rest of the
 * application. Typing, filtering and ticking only write observables in m_state; listedHosts and
 * connectSelected read them back when called. Some work goes through hooks, which may be unset:
 * update check, sync and restore then do nothing, while connecting falls back to TermLogic. Late
 * answers are guarded by m_alive, which stands for the lifetime of this object.
 */
#include "view/desktop/hosts/hosts_logic.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/http/user_api.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "view/desktop/hosts/host_latency.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/term/term_logic.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

HostsLogic::HostsLogic(Hooks hooks)
    : hooks(std::move(hooks)),
      m_hostService(Locator::getOrPut<HostServiceLogic>()),
      m_menuLogic(Locator::get<MenuLogic>()),
      m_indexLogic(Locator::getOrPut<IndexLogic>())
{
    // Registered up front because later code, the user connection below included, fetches it with
    // plain get.
    Locator::getOrPut<UserServiceLogic>();
    CertificateServiceLogic &certificates = Locator::getOrPut<CertificateServiceLogic>();
    for (ObservableBase *list : std::initializer_list<ObservableBase *>{&m_hostService.state.hosts, &certificates.state.certificates})
        QObject::connect(list, &ObservableBase::changed, &m_alive, [this] { noticeUnreadableSecrets(); });
    // Lists that were filled before the connection raise no change, so they are checked once here.
    noticeUnreadableSecrets();
    // The cloud list was fetched with the former user's token, so it is emptied when the user
    // changes.
    QObject::connect(&Locator::get<UserServiceLogic>().state.user, &ObservableBase::changed, &m_alive,
                     [this] { m_state.clouds.clear(); });
}

void HostsLogic::noticeUnreadableSecrets()
{
    // The flag limits the toast to one per HostsLogic. A replaced key returns without setting it,
    // so a later change of either list asks again.
    if (m_toldUnreadableSecrets || (hooks.keyReplaced && hooks.keyReplaced()))
        return;
    const auto unreadable = [](const auto &records) {
        return std::any_of(records.begin(), records.end(), [](const auto &record) { return !record->unreadableSecrets.empty(); });
    };
    if (!unreadable(m_hostService.state.hosts.value())
        && !unreadable(Locator::get<CertificateServiceLogic>().state.certificates.value()))
        return;
    m_toldUnreadableSecrets = true;
    Toast::show(QString::fromUtf8(kUnreadableSecretsTitle), QString::fromUtf8(kUnreadableSecretsText),
                Toast::Kind::Warning, kUnreadableSecretsMs);
}

void HostsLogic::onInit()
{
    if (hooks.checkUpdate)
        hooks.checkUpdate();
}

void HostsLogic::syncNow()
{
    if (hooks.sync)
        hooks.sync();
}

void HostsLogic::getClouds(std::function<void()> done)
{
    // The request's token is kept for comparison on arrival: if it has changed by then, the reply
    // is dropped and m_state.clouds stays as it is.
    const QString token = Locator::get<UserServiceLogic>().token();
    UserApi::getClouds([this, alive = QPointer<QObject>(&m_alive), token, done](std::optional<ApiEnvelope> reply) {
        if (alive && reply && reply->data().isArray() && Locator::get<UserServiceLogic>().token() == token) {
            QList<SynV2> clouds;
            for (const QJsonValue &element : reply->data().toArray()) {
                // An entry that does not parse is skipped alone: three entries with one bad give
                // two clouds.
                if (Result<SynV2> cloud = SynV2::fromJson(element.toObject()))
                    clouds.append(std::move(cloud).value());
            }
            m_state.clouds.assign(std::move(clouds));
        }
        if (done)
            done();
    });
}

void HostsLogic::restoreNow()
{
    if (hooks.restore)
        hooks.restore();
}

Result<QList<HostsLogic::Ptr>> HostsLogic::listedHosts() const
{
    const QString &filter = m_state.groupFilter.value();
    // The all-groups marker is no group's id, so the service gets an empty one in its place.
    const QString groupId = filter == HostsState::kAllGroups ? QString() : filter;
    return m_hostService.fetchHostByGroupIdAndKeyword(groupId, m_state.keyword.value());
}

void HostsLogic::chooseGroup(const QString &groupId)
{
    if (groupId.isEmpty())
        return;
    m_state.groupFilter.set(groupId);
}

void HostsLogic::typeSearch(const QString &text)
{
    m_state.searchText.set(text);
    // The field keeps its text as typed while the query gets it trimmed: " web " searches for
    // "web".
    m_state.keyword.set(text.trimmed());
}

void HostsLogic::setTicked(const QString &hostId, bool ticked)
{
    QStringList ids = m_state.selectedHosts.value();
    // Leaving when nothing would change keeps a repeated tick from adding the id twice.
    if (ticked == ids.contains(hostId))
        return;
    if (ticked)
        ids.append(hostId);
    else
        ids.removeOne(hostId);
    m_state.selectedHosts.set(ids);
}

bool HostsLogic::isTicked(const QString &hostId) const
{
    return m_state.selectedHosts.value().contains(hostId);
}

void HostsLogic::connectSelected()
{
    const QStringList ids = m_state.selectedHosts.value();
    for (const QString &id : ids)
        newConnectTerm(id);
    // Ticks are cleared even for ids whose host is gone and which opened nothing.
    m_state.selectedHosts.set({});
}

void HostsLogic::toggleHideAddress()
{
    m_state.hideAddress.set(!m_state.hideAddress.value());
}

void HostsLogic::refreshPing()
{
    m_state.pingByAddress.set({});
}

void HostsLogic::newConnectTerm(const QString &id)
{
    const Ptr host = m_hostService.getHostById(id);
    if (!host)
        return;
    if (hooks.connect)
        hooks.connect(host);
    else
        Locator::getOrPut<TermLogic>().createTerm(host, TermState::kMainPane);
    // Both ways of connecting end on the terminal page; an unknown id has returned before this and
    // leaves the user where they are.
    m_menuLogic.selectMenu(QString(kTermMenu));
    m_indexLogic.navigate(QString(kTermRoute));
}

void HostsLogic::getPing(const QString &address, QObject *context, PingDone done)
{
    const QPointer<QObject> guard(context);
    // The probe is bound to m_alive, not to context, so its result can reach the cache even when
    // the asking object is gone; the guard then only holds back done. A null context gets no
    // callback either.
    HostLatency::measure(address, &m_alive, [this, address, guard, done = std::move(done)](LatencyProbe::Outcome outcome) {
        if (!outcome.failed) {
            QHash<QString, int> cache = m_state.pingByAddress.value();
            cache.insert(address, outcome.milliseconds);
            m_state.pingByAddress.set(cache);
        }
        if (done && guard)
            done(outcome.milliseconds);
    });
}
