/*
 * Fills the two observable lists from their boxes, sorting each result before it is assigned.
 */
#include "core/logic/command/command_state.h"

#include <algorithm>

namespace {

// createTime is "yyyy-MM-dd HH:mm:ss": text order is time order.
template <typename T>
QList<std::shared_ptr<T>> newestFirst(QList<std::shared_ptr<T>> records)
{
    // The sort is stable, so records with equal createTime keep the box's order; an empty
    // createTime comes last.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto &a, const auto &b) { return a->createTime > b->createTime; });
    return records;
}

} // namespace

void CommandState::fetchAllCommands(const RecordBox<CommandModel> &box)
{
    commands.assign(newestFirst(box.all()));
}

void CommandState::fetchCommandGroups(const RecordBox<CommandGroupModel> &box)
{
    commandGroups.assign(newestFirst(box.all()));
}
