#pragma once

#include "core/model/command_type.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One command hint: the command line offered, a line about it and where it comes from, with
// how often and when it was last inserted. Only updateUsage changes a hint.
class ShortcutCommand
{
public:
    ShortcutCommand(QString description, QString command, CommandType type,
                    std::optional<QDateTime> lastUsedTime = std::nullopt, std::optional<int> usageCount = std::nullopt);

    const QString &command() const { return m_command; }
    const QString &description() const { return m_description; }
    CommandType type() const { return m_type; }
    // Absent until the hint is first inserted.
    const std::optional<QDateTime> &lastUsedTime() const { return m_lastUsedTime; }
    const std::optional<int> &usageCount() const { return m_usageCount; }

    // Records one insertion, now.
    void updateUsage();

private:
    QString m_description;
    QString m_command;
    CommandType m_type;
    std::optional<QDateTime> m_lastUsedTime;
    std::optional<int> m_usageCount;
};
