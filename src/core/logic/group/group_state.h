#pragma once

#include "core/common/observable_list.h"
#include "core/logic/repository/record_box.h"
#include "core/model/group_model.h"

#include <QString>

#include <memory>

// The host groups, ordered by the pinyin sort key of their names.
class GroupState
{
public:
    ObservableList<std::shared_ptr<GroupModel>> groups;

    // All groups of the collection, sorted by getSortKey of the name.
    void fetchGroups(const RecordBox<GroupModel> &box);

    // The name in pinyin without tones, syllables joined, lower-cased; other characters kept.
    static QString getSortKey(const QString &name);
};
