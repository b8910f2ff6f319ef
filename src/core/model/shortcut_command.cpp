/*
 * Holds one hint's texts and updates its usage data in place.
 */
#include "core/model/shortcut_command.h"

ShortcutCommand::ShortcutCommand(QString description, QString command, CommandType type,
                                 std::optional<QDateTime> lastUsedTime, std::optional<int> usageCount)
    : m_description(std::move(description)),
      m_command(std::move(command)),
      m_type(type),
      m_lastUsedTime(std::move(lastUsedTime)),
      m_usageCount(usageCount)
{
}

void ShortcutCommand::updateUsage()
{
    m_lastUsedTime = QDateTime::currentDateTime();
    // An absent count starts from 0: the first insertion gives 1, and 4 becomes 5.
    m_usageCount = m_usageCount.value_or(0) + 1;
}
