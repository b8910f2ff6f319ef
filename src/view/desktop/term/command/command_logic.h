#pragma once

#include "core/common/observable.h"
#include "core/model/command_model.h"

#include <QString>

#include <memory>

class CommandViewState;

// The controller of the command library's views, one per application in the locator: the shared
// view state with the dialog fields beside it, so a panel opened again shows the group it left.
class CommandLogic
{
public:
    using CommandPtr = std::shared_ptr<CommandModel>;
    static constexpr int kCommandTab = 0;
    static constexpr int kGroupTab = 1;
    static constexpr QLatin1StringView kRootGroup{"0"};

    CommandLogic();

    void changeAddSelectedTab(int tab);
    // Shows the group's commands (the root for "0"); the back row shows the name.
    void enterGroup(const QString &groupId, const QString &groupName);
    // Lists the current group again; a store failure goes to the error hook.
    void refetchCurrentGroup();

    CommandViewState &state;
    // The command the add/edit dialog edits; null creates a new one.
    Observable<CommandPtr> editCommand;
    // The command the send window fills in.
    Observable<CommandPtr> useCommand;
    Observable<int> addDialogTab{kCommandTab};
    Observable<QString> currentGroupName;
};
