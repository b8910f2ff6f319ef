/*
 * Creates, edits and deletes groups through the group service. The colour travels apart from the
 * name: addGroup and saveGroup read currentColor at the moment of storing. An edit must therefore
 * call beginEdit first, or the group is saved in whatever colour was last set.
 */
#include "view/desktop/hosts/groups_content_state.h"

#include "core/common/locator.h"
#include "core/logic/repository/save_failure.h"
#include "core/logic/group/group_service_logic.h"
#include "view/common/color_picker.h"

#include <QUuid>

GroupsContentState::GroupsContentState()
    : currentColor(ColorPicker::kDefaultColor), m_groupService(Locator::getOrPut<GroupServiceLogic>())
{
}

std::optional<quint32> GroupsContentState::parseColor(const QString &text)
{
    bool ok = false;
    // "80FF0000" gives 0x80FF0000; an empty text, a leading # or a number above 32 bits gives no
    // value.
    const quint32 argb = text.toUInt(&ok, 16);
    return ok ? std::optional(argb) : std::nullopt;
}

void GroupsContentState::addGroup(const QString &name, Stored done)
{
    auto group = std::make_shared<GroupModel>();
    group->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    group->name = name;
    group->color = ColorPicker::hexText(currentColor.value());
    group->syncStatus = 0;
    group->version = 1;
    group->hostNum = 0;
    m_groupService.addGroup(group, SaveFailure::toldThen(std::move(done)));
}

void GroupsContentState::beginEdit(const GroupModel &group)
{
    // A colour that cannot be parsed leaves the current one in place.
    if (const std::optional<quint32> argb = parseColor(group.color))
        currentColor.set(*argb);
}

void GroupsContentState::saveGroup(const GroupModel &group, const QString &name, Stored done)
{
    // Starting from a copy keeps the id, version and other fields, and leaves the caller's group
    // untouched.
    auto changed = std::make_shared<GroupModel>(group);
    changed->name = name;
    changed->color = ColorPicker::hexText(currentColor.value());
    m_groupService.updateGroup(changed, SaveFailure::toldThen(std::move(done)));
}

void GroupsContentState::deleteGroup(const QString &id)
{
    m_groupService.deleteGroup(id, SaveFailure::told());
}
