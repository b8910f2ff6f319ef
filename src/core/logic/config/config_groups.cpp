/*
 * Builds the groups in one pass, searching those made so far for each visible item.
 */
#include "core/logic/config/config_groups.h"

QList<ConfigGroups::Group> ConfigGroups::of(const QList<std::shared_ptr<ConfigItem>> &configs)
{
    QList<Group> groups;
    for (const std::shared_ptr<ConfigItem> &item : configs) {
        if (item->group == QStringView(kHiddenGroup))
            continue;
        auto found = std::find_if(groups.begin(), groups.end(), [&item](const Group &group) { return group.name == item->group; });
        // insert() returns the new group's iterator, so the append below works in both cases.
        if (found == groups.end())
            found = groups.insert(groups.end(), Group{item->group, {}});
        found->items.append(item);
    }
    return groups;
}
