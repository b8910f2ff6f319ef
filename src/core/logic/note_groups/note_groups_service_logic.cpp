/*
 * Keeps an observable list of note groups in step with their stored collection: a write goes to
 * the box, and once it has succeeded the whole list is read back from there. Writes fail until
 * onInit has opened the collection. A successful add, update or merge also starts the backup
 * check, while a delete only reloads.
 */
#include "core/logic/note_groups/note_groups_service_logic.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/logic/repository/first_by_key.h"

namespace {
const QString collection = QString::fromLatin1(NoteGroupsServiceLogic::collectionName);
}

NoteGroupsServiceLogic::NoteGroupsServiceLogic() : state(Locator::put<NoteGroupsState>()), m_box(collection)
{
    m_box.mirror(state.noteGroups, &NoteGroupModel::id);
}

void NoteGroupsServiceLogic::onInit()
{
    initBox();
}

void NoteGroupsServiceLogic::initBox()
{
    m_box.openThen([this] { reload(); });
}

void NoteGroupsServiceLogic::reload()
{
    state.noteGroups.assign(m_box.all());
    state.noteGroups.refresh();
}

void NoteGroupsServiceLogic::addGroup(Ptr group, Done done)
{
    // Copied before the call, because arguments may be evaluated in any order and the moved
    // pointer could be null by the time its id is read.
    const QString key = group->id;
    m_box.put(key, std::move(group), [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

void NoteGroupsServiceLogic::updateGroup(Ptr group, Done done)
{
    raiseVersion(*group);
    addGroup(std::move(group), std::move(done));
}

void NoteGroupsServiceLogic::mergeGroups(const QList<Ptr> &groups, Done done)
{
    for (const Ptr &group : groups)
        raiseVersion(*group);
    m_box.putAll(groups, &NoteGroupModel::id, [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

// A listed record's version + 1 becomes the version.
void NoteGroupsServiceLogic::raiseVersion(NoteGroupModel &group) const
{
    // A group listed at version 4 gets 5, whatever number it came with; an id that is not listed
    // keeps its own.
    if (const Ptr listed = getGroupById(group.id))
        group.version = listed->version + 1;
}

void NoteGroupsServiceLogic::deleteGroup(const QString &id, Done done)
{
    m_box.remove(id, [this] { reload(); }, std::move(done));
}

NoteGroupsServiceLogic::Ptr NoteGroupsServiceLogic::getGroupById(const QString &id) const
{
    return firstByKey(state.noteGroups.value(), &NoteGroupModel::id, id);
}
