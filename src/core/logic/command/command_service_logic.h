#pragma once

#include "core/logic/command/command_state.h"
#include "core/logic/repository/record_box.h"
#include "core/logic/repository/row_keys.h"
#include "core/model/command_group_model.h"
#include "core/model/command_model.h"

#include <QList>
#include <QString>

#include <memory>

class CommandViewState;

// The repository of the commands ("commands") and command groups ("commandGroups"), keyed by id.
class CommandServiceLogic
{
public:
    static constexpr char commandCollectionName[] = "commands";
    static constexpr char groupCollectionName[] = "commandGroups";
    using CommandPtr = std::shared_ptr<CommandModel>;
    using GroupPtr = std::shared_ptr<CommandGroupModel>;
    using Done = StoreBox::Done;

    // Also registers the command library's view state.
    CommandServiceLogic();

    // Loads the groups, then the commands of the view state's current group.
    void onInit();

    // Each of these leaves all commands in the list, newest first; add and update start the
    // backup check.
    void addCommand(CommandPtr command, Done done = {});
    // A listed command's version + 1 becomes the version (a command outside the shown group
    // keeps its own).
    void updateCommand(CommandPtr command, Done done = {});
    // A restored backup's commands in one write: a stored id is updated as by updateCommand,
    // the others are added.
    void mergeCommands(const QList<CommandPtr> &commands, Done done);
    void deleteCommand(const QString &id, Done done = {});
    CommandPtr getCommandById(const QString &id) const;

    // commands := the stored commands of the group, in key order.
    Status fetchCommandByGroupId(const QString &groupId);
    // The same selection as a new list; commands is left alone.
    Result<QList<CommandPtr>> listCommandByGroupId(const QString &groupId) const;
    // Every stored command in key order, whatever the list shows; empty before the collection is open.
    QList<CommandPtr> storedCommands() const;

    // Add and update start the backup check.
    void addCommandGroup(GroupPtr group, Done done = {});
    // Raises the given record's version by 1, listed or not.
    void updateCommandGroup(GroupPtr group, Done done = {});
    // The same for command groups, as by updateCommandGroup.
    void mergeCommandGroups(const QList<GroupPtr> &groups, Done done);
    // The group's commands are neither looked at nor changed.
    void deleteCommandGroup(const QString &id, Done done = {});
    GroupPtr getCommandGroupById(const QString &id) const;

    CommandState &state;
    CommandViewState &viewState;
    // One fresh key per row of commands.
    RowKeys rowKeys;

private:
    void raiseVersion(CommandModel &command) const;
    void initBox();
    void reloadCommands();
    void reloadGroups();

    RecordBox<CommandModel> m_commands;
    RecordBox<CommandGroupModel> m_groups;
};
