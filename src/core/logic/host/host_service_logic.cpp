/*
 * Keeps the stored hosts and the observable list in HostState in step. Writes go to the box first,
 * and their callbacks reload the list from it, so the views follow the store. Edits and merges
 * first pass through raiseVersion, which reads the list rather than the box and so depends on the
 * last reload. The filtered fetch goes straight to the box and leaves the list alone.
 */
#include "core/logic/host/host_service_logic.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/logic/repository/first_by_key.h"

#include <algorithm>

namespace {

const QString collection = QString::fromLatin1(HostServiceLogic::collectionName);

bool contains(const std::optional<QString> &text, const QString &keyword)
{
    return text && text->contains(keyword);
}

bool matches(const HostModel &host, const QString &groupId, const QString &keyword)
{
    // An empty groupId or keyword switches its own test off; when both are given, both must hold.
    if (!groupId.isEmpty() && host.groupId != groupId)
        return false;
    return keyword.isEmpty() || host.name.contains(keyword) || host.ipAddress.contains(keyword)
        || contains(host.remark, keyword);
}

} // namespace

HostServiceLogic::HostServiceLogic() : state(Locator::put<HostState>()), m_box(collection) {}

void HostServiceLogic::onInit()
{
    initBox();
}

void HostServiceLogic::initBox()
{
    m_box.openThen([this] { reload(); });
}

void HostServiceLogic::reload()
{
    state.hosts.assign(m_box.all());
    state.hosts.refresh();
}

void HostServiceLogic::addHost(Ptr host, Done done)
{
    // Copied first because host is moved within the same call, where the order of evaluating
    // arguments is not fixed.
    const QString key = host->id;
    m_box.put(key, std::move(host), [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

void HostServiceLogic::updateHost(Ptr host, Done done)
{
    store(std::move(host), false, std::move(done));
}

void HostServiceLogic::editHost(Ptr host, Done done)
{
    store(std::move(host), true, std::move(done));
}

void HostServiceLogic::store(Ptr host, bool backupCheck, Done done)
{
    // Must precede the write, since the record is stored with the version it has here.
    raiseVersion(*host);
    const QString key = host->id;
    m_box.put(key, std::move(host), [this, backupCheck] {
        reload();
        if (backupCheck)
            AutoSyncCloud::run();
    }, std::move(done));
}

void HostServiceLogic::mergeHosts(const QList<Ptr> &hosts, Done done)
{
    // Versions are raised for all records before the single write; hosts not in the list keep the
    // version they came with.
    for (const Ptr &host : hosts)
        raiseVersion(*host);
    m_box.putAll(hosts, &HostModel::id, [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

// A listed record's version + 1 becomes the version.
void HostServiceLogic::raiseVersion(HostModel &host) const
{
    // The incoming version is ignored for a listed host: listed at 4, it becomes 5 even if the
    // record says 9.
    if (const Ptr listed = getHostById(host.id))
        host.version = listed->version + 1;
}

void HostServiceLogic::deleteHost(const QString &id, Done done)
{
    m_box.remove(id, [this] { reload(); }, std::move(done));
}

HostServiceLogic::Ptr HostServiceLogic::getHostById(const QString &id) const
{
    return firstByKey(state.hosts.value(), &HostModel::id, id);
}

Result<QList<HostServiceLogic::Ptr>> HostServiceLogic::fetchHostByGroupIdAndKeyword(const QString &groupId,
                                                                                    const QString &keyword) const
{
    // A failure lets the caller tell a box that is not open from a search that found nothing.
    if (Status open = m_box.checkOpen(); !open)
        return Result<QList<Ptr>>::failure(open.error());
    QList<Ptr> found;
    for (Ptr &host : m_box.all()) {
        if (matches(*host, groupId, keyword))
            found.append(std::move(host));
    }
    // A host without an order sorts as 0, and ties keep the box's order: orders 2, none, 1 come
    // out as none, 1, 2.
    std::stable_sort(found.begin(), found.end(),
                     [](const Ptr &a, const Ptr &b) { return a->order.value_or(0) < b->order.value_or(0); });
    return found;
}
