#pragma once

#include "core/logic/group/group_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/group_model.h"

#include <QString>

#include <memory>

// The repository of the host groups (collection "groups", keyed by id).
class GroupServiceLogic
{
public:
    static constexpr char collectionName[] = "groups";
    using Ptr = std::shared_ptr<GroupModel>;
    using Done = StoreBox::Done;

    // Also registers a host repository, kept only when none is registered yet.
    GroupServiceLogic();

    void onInit();

    // Stores, reloads sorted, starts the backup check.
    void addGroup(Ptr group, Done done = {});
    // A listed group's version + 1 becomes the version; stores, reloads, starts the backup check.
    void updateGroup(Ptr group, Done done = {});
    // A restored backup's records in one write: a stored id is updated as by updateGroup, the
    // others are added.
    void mergeGroups(const QList<Ptr> &groups, Done done);
    // The hosts of the group are not changed.
    void deleteGroup(const QString &id, Done done = {});
    Ptr getGroupById(const QString &id) const;

    GroupState &state;

private:
    void raiseVersion(GroupModel &group) const;
    void initBox();
    void reload();

    RecordBox<GroupModel> m_box;
};
