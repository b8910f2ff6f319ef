/*
 * Stores host groups in a record box and publishes them, sorted, through a shared state. Adding,
 * updating and merging give the box a follow-up that reloads the list and then runs AutoSyncCloud;
 * the follow-up of a deletion only reloads.
 */
#include "core/logic/group/group_service_logic.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/repository/first_by_key.h"

namespace {
const QString collection = QString::fromLatin1(GroupServiceLogic::collectionName);
}

GroupServiceLogic::GroupServiceLogic() : state(Locator::put<GroupState>()), m_box(collection)
{
    Locator::put<HostServiceLogic>();
}

void GroupServiceLogic::onInit()
{
    initBox();
}

void GroupServiceLogic::initBox()
{
    m_box.openThen([this] { reload(); });
}

void GroupServiceLogic::reload()
{
    state.fetchGroups(m_box);
    state.groups.refresh();
}

void GroupServiceLogic::addGroup(Ptr group, Done done)
{
    const QString key = group->id;
    m_box.put(key, std::move(group), [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

void GroupServiceLogic::updateGroup(Ptr group, Done done)
{
    // Comes before the write, since the version is counted from the record listed now, which the
    // next reload replaces.
    raiseVersion(*group);
    addGroup(std::move(group), std::move(done));
}

void GroupServiceLogic::mergeGroups(const QList<Ptr> &groups, Done done)
{
    for (const Ptr &group : groups)
        raiseVersion(*group);
    m_box.putAll(groups, &GroupModel::id, [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

// A listed record's version + 1 becomes the version.
void GroupServiceLogic::raiseVersion(GroupModel &group) const
{
    // The version the caller set is overwritten: with 4 listed, a group arriving with 9 is stored
    // with 5. A group whose id is not listed keeps its own.
    if (const Ptr listed = getGroupById(group.id))
        group.version = listed->version + 1;
}

void GroupServiceLogic::deleteGroup(const QString &id, Done done)
{
    m_box.remove(id, [this] { reload(); }, std::move(done));
}

GroupServiceLogic::Ptr GroupServiceLogic::getGroupById(const QString &id) const
{
    return firstByKey(state.groups.value(), &GroupModel::id, id);
}
