#pragma once

#include "core/common/observable.h"
#include "core/model/group_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GroupServiceLogic;

// The group tab's state: the colour the group dialogs offer, kept between dialogs while the
// tab is shown. Groups are stored at once; nothing is checked, an empty name included.
class GroupsContentState
{
public:
    using Ptr = std::shared_ptr<GroupModel>;

    GroupsContentState();

    // ARGB as the picker reports it, the picker's default at first.
    Observable<quint32> currentColor;

    // Hexadecimal AARRGGBB, as ColorPicker::hexText writes it.
    static std::optional<quint32> parseColor(const QString &text);

    // Told whether the group was stored; a failure is shown to the user.
    using Stored = std::function<void(bool stored)>;

    void addGroup(const QString &name, Stored done = {});
    // Before the edit dialog opens: it starts at the group's colour.
    void beginEdit(const GroupModel &group);
    void saveGroup(const GroupModel &group, const QString &name, Stored done = {});
    void deleteGroup(const QString &id);

private:
    GroupServiceLogic &m_groupService;
};
