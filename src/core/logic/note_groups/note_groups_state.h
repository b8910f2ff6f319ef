#pragma once

#include "core/common/observable_list.h"
#include "core/model/note_group_model.h"

#include <memory>

// The note groups, in key order.
class NoteGroupsState
{
public:
    ObservableList<std::shared_ptr<NoteGroupModel>> noteGroups;
};
