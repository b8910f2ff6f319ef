/*
 * Switches the command group on show and has its commands fetched. The view state is a reference
 * into the service, so the service has to outlive this object.
 */
#include "view/desktop/term/command/command_logic.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/command/command_view_state.h"

CommandLogic::CommandLogic() : state(Locator::getOrPut<CommandServiceLogic>().viewState)
{
}

void CommandLogic::changeAddSelectedTab(int tab)
{
    addDialogTab.set(tab);
}

void CommandLogic::enterGroup(const QString &groupId, const QString &groupName)
{
    // The id goes first because refetchCurrentGroup() reads it from the state; views following the
    // id are told before the new name is set.
    state.currentGroupId.set(groupId);
    currentGroupName.set(groupName);
    refetchCurrentGroup();
}

void CommandLogic::refetchCurrentGroup()
{
    ErrorHook::deliver({}, Locator::get<CommandServiceLogic>().fetchCommandByGroupId(state.currentGroupId.value()));
}
