/*
 * Declares a read-only list model that gives a command's name as display text and its code under a
 * role of its own.
 */
#pragma once

#include "core/model/command_model.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>

class CommandState;

// The commands the panel lists, one row each, following the repository's list.
class CommandListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Starts at 257, above the roles Qt reserves for itself.
    enum Role { CodeRole = Qt::UserRole + 1 };
    using CommandPtr = std::shared_ptr<CommandModel>;

    explicit CommandListModel(CommandState &state, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    CommandPtr commandAt(int row) const;

private:
    void reload();

    CommandState &m_state;
    // The list as of the last reload(); rowCount() and data() both answer from it.
    QList<CommandPtr> m_commands;
};
