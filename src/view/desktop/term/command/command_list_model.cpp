/*
 * Mirrors the service's command list as a flat Qt model. A change of the list runs reload(), which
 * takes it over whole, and data() reads from that copy.
 */
#include "view/desktop/term/command/command_list_model.h"

#include "core/logic/command/command_state.h"

CommandListModel::CommandListModel(CommandState &state, QObject *parent) : QAbstractListModel(parent), m_state(state)
{
    connect(&m_state.commands, &ObservableBase::changed, this, &CommandListModel::reload);
    reload();
}

int CommandListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_commands.size());
}

QVariant CommandListModel::data(const QModelIndex &index, int role) const
{
    const CommandPtr command = commandAt(index.row());
    if (!command)
        return {};
    switch (role) {
    case Qt::DisplayRole: return command->name;
    case CodeRole: return command->code;
    default: return {};
    }
}

// Null for a row out of range, including the -1 of an invalid index, which a click below the last
// row gives.
CommandListModel::CommandPtr CommandListModel::commandAt(int row) const
{
    return row >= 0 && row < m_commands.size() ? m_commands.at(row) : nullptr;
}

void CommandListModel::reload()
{
    // The reset brackets the exchange so that views drop their old indexes; selection and current
    // row are lost with them.
    beginResetModel();
    m_commands = m_state.commands.value();
    endResetModel();
}
