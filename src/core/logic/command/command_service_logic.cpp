/*
 * Keeps commands and command groups in two boxes and shows them through the observable lists in
 * CommandState. Writes go to a box first, and their callbacks reload the matching list; adds,
 * updates and merges then run AutoSyncCloud. The command list holds either one group's commands or
 * all of them, and lookups by id search that list, so their result depends on what was loaded
 * last.
 */
#include "core/logic/command/command_service_logic.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/logic/repository/first_by_key.h"
#include "core/logic/command/command_view_state.h"

namespace {

const QString commandCollection = QString::fromLatin1(CommandServiceLogic::commandCollectionName);
const QString groupCollection = QString::fromLatin1(CommandServiceLogic::groupCollectionName);

QList<CommandServiceLogic::CommandPtr> ofGroup(const RecordBox<CommandModel> &box, const QString &groupId)
{
    QList<CommandServiceLogic::CommandPtr> selected;
    for (CommandServiceLogic::CommandPtr &command : box.all()) {
        if (command->groupId == groupId)
            selected.append(std::move(command));
    }
    return selected;
}

} // namespace

CommandServiceLogic::CommandServiceLogic()
    : state(Locator::put<CommandState>())
    , viewState(Locator::put<CommandViewState>())
    , m_commands(commandCollection)
    , m_groups(groupCollection)
{
    m_commands.mirror(state.commands, &CommandModel::id);
    m_groups.mirror(state.commandGroups, &CommandGroupModel::id);
}

void CommandServiceLogic::onInit()
{
    initBox();
    rowKeys.follow(state.commands);
}

void CommandServiceLogic::initBox()
{
    // The opens are nested so that both boxes are open before the lists are filled; the command
    // list then starts with the current group alone.
    m_commands.openThen([this] {
        m_groups.openThen([this] {
            reloadGroups();
            fetchCommandByGroupId(viewState.currentGroupId.value());
        });
    });
}

void CommandServiceLogic::reloadCommands()
{
    // This loads all commands, so a write made while one group is shown replaces that selection;
    // call fetchCommandByGroupId() again to return to it.
    state.fetchAllCommands(m_commands);
    state.commands.refresh();
}

void CommandServiceLogic::reloadGroups()
{
    state.fetchCommandGroups(m_groups);
    state.commandGroups.refresh();
}

void CommandServiceLogic::addCommand(CommandPtr command, Done done)
{
    const QString key = command->id;
    m_commands.put(key, std::move(command), [this] { reloadCommands(); AutoSyncCloud::run(); }, std::move(done));
}

void CommandServiceLogic::updateCommand(CommandPtr command, Done done)
{
    raiseVersion(*command);
    addCommand(std::move(command), std::move(done));
}

void CommandServiceLogic::mergeCommands(const QList<CommandPtr> &commands, Done done)
{
    // The versions must be set before putAll(), whose callback reloads the list they are compared
    // with.
    for (const CommandPtr &command : commands)
        raiseVersion(*command);
    m_commands.putAll(commands, &CommandModel::id, [this] { reloadCommands(); AutoSyncCloud::run(); }, std::move(done));
}

void CommandServiceLogic::raiseVersion(CommandModel &command) const
{
    // The listed version counts, not the given one: listed 4 and given 9 are stored as 5. A
    // command that is not in the list keeps 9.
    if (const CommandPtr listed = getCommandById(command.id))
        command.version = listed->version + 1;
}

void CommandServiceLogic::deleteCommand(const QString &id, Done done)
{
    // Deleting reloads the list but does not run AutoSyncCloud, unlike adding.
    m_commands.remove(id, [this] { reloadCommands(); }, std::move(done));
}

CommandServiceLogic::CommandPtr CommandServiceLogic::getCommandById(const QString &id) const
{
    return firstByKey(state.commands.value(), &CommandModel::id, id);
}

Status CommandServiceLogic::fetchCommandByGroupId(const QString &groupId)
{
    // Checked first, so a box that is not open leaves the list as it was and the caller gets the
    // reason.
    if (Status open = m_commands.checkOpen(); !open)
        return open;
    state.commands.assign(ofGroup(m_commands, groupId));
    state.commands.refresh();
    return {};
}

Result<QList<CommandServiceLogic::CommandPtr>> CommandServiceLogic::listCommandByGroupId(const QString &groupId) const
{
    // The failure lets a caller tell a box that is not open from a group without commands, which
    // gives an empty list.
    if (Status open = m_commands.checkOpen(); !open)
        return Result<QList<CommandPtr>>::failure(open.error());
    return ofGroup(m_commands, groupId);
}

QList<CommandServiceLogic::CommandPtr> CommandServiceLogic::storedCommands() const
{
    return m_commands.all();
}

void CommandServiceLogic::addCommandGroup(GroupPtr group, Done done)
{
    const QString key = group->id;
    m_groups.put(key, std::move(group), [this] { reloadGroups(); AutoSyncCloud::run(); }, std::move(done));
}

void CommandServiceLogic::updateCommandGroup(GroupPtr group, Done done)
{
    // Unlike raiseVersion(), this counts from the given record: version 9 becomes 10 whatever the
    // list holds.
    group->version += 1;
    addCommandGroup(std::move(group), std::move(done));
}

void CommandServiceLogic::mergeCommandGroups(const QList<GroupPtr> &groups, Done done)
{
    // Only ids already in the group list are raised; a new group is stored with the version it
    // came with.
    for (const GroupPtr &group : groups) {
        if (getCommandGroupById(group->id))
            group->version += 1;
    }
    m_groups.putAll(groups, &CommandGroupModel::id, [this] { reloadGroups(); AutoSyncCloud::run(); }, std::move(done));
}

void CommandServiceLogic::deleteCommandGroup(const QString &id, Done done)
{
    m_groups.remove(id, [this] { reloadGroups(); }, std::move(done));
}

CommandServiceLogic::GroupPtr CommandServiceLogic::getCommandGroupById(const QString &id) const
{
    return firstByKey(state.commandGroups.value(), &CommandGroupModel::id, id);
}
