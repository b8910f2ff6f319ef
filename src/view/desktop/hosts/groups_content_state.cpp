#include "view/desktop/hosts/groups_content_state.h"

#include "core/common/locator.h"
#include "core/logic/group/group_service_logic.h"

#include <QUuid>

GroupsContentState::GroupsContentState() : m_groupService(Locator::getOrPut<GroupServiceLogic>()) {}

QString GroupsContentState::colorText(quint32 argb)
{
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> GroupsContentState::parseColor(const QString &text)
{
    bool ok = false;
    const quint32 argb = text.toUInt(&ok, 16);
    return ok ? std::optional(argb) : std::nullopt;
}

void GroupsContentState::addGroup(const QString &name)
{
    auto group = std::make_shared<GroupModel>();
    group->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    group->name = name;
    group->color = colorText(currentColor.value());
    group->syncStatus = 0;
    group->version = 1;
    group->hostNum = 0;
    m_groupService.addGroup(group);
}

void GroupsContentState::beginEdit(const GroupModel &group)
{
    if (const std::optional<quint32> argb = parseColor(group.color))
        currentColor.set(*argb);
}

void GroupsContentState::saveGroup(const GroupModel &group, const QString &name)
{
    auto changed = std::make_shared<GroupModel>(group);
    changed->name = name;
    changed->color = colorText(currentColor.value());
    m_groupService.updateGroup(changed);
}

void GroupsContentState::deleteGroup(const QString &id)
{
    m_groupService.deleteGroup(id);
}
