#pragma once

#include "core/logic/note_groups/note_groups_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/note_group_model.h"

#include <QString>

#include <memory>

// The repository of the note groups (collection "note_groups", keyed by id).
class NoteGroupsServiceLogic
{
public:
    static constexpr char collectionName[] = "note_groups";
    using Ptr = std::shared_ptr<NoteGroupModel>;
    using Done = StoreBox::Done;

    NoteGroupsServiceLogic();

    void onInit();

    // Stores, reloads, starts the backup check.
    void addGroup(Ptr group, Done done = {});
    // A listed group's version + 1 becomes the version; stores, reloads, starts the check.
    void updateGroup(Ptr group, Done done = {});
    // A restored backup's records in one write: a stored id is updated as by updateGroup, the
    // others are added.
    void mergeGroups(const QList<Ptr> &groups, Done done);
    // Notes that name the group keep their groupId.
    void deleteGroup(const QString &id, Done done = {});
    Ptr getGroupById(const QString &id) const;

    NoteGroupsState &state;

private:
    void raiseVersion(NoteGroupModel &group) const;
    void initBox();
    void reload();

    RecordBox<NoteGroupModel> m_box;
};
