#pragma once

#include "core/common/observable_list.h"
#include "core/logic/repository/record_box.h"
#include "core/model/command_group_model.h"
#include "core/model/command_model.h"

#include <memory>

// The commands the library shows (one group's, or all) and the command groups.
class CommandState
{
public:
    ObservableList<std::shared_ptr<CommandModel>> commands;
    ObservableList<std::shared_ptr<CommandGroupModel>> commandGroups;

    // All commands, newest createTime first.
    void fetchAllCommands(const RecordBox<CommandModel> &box);
    // All groups, newest createTime first.
    void fetchCommandGroups(const RecordBox<CommandGroupModel> &box);
};
