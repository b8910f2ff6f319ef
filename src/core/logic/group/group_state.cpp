/*
 * Rebuilds the published group list in sorted order by pairing each record with its key and
 * sorting the pairs.
 */
#include "core/logic/group/group_state.h"

#include "core/logic/group/pinyin_sort_key.h"

#include <algorithm>
#include <utility>
#include <vector>

void GroupState::fetchGroups(const RecordBox<GroupModel> &box)
{
    // Each name is transliterated once, not once per comparison.
    std::vector<std::pair<QString, std::shared_ptr<GroupModel>>> keyed;
    // std::move is only a cast here: the pointer is emptied when the pair is built, after
    // getSortKey has read the name.
    for (std::shared_ptr<GroupModel> &group : box.all())
        keyed.emplace_back(getSortKey(group->name), std::move(group));
    // Stable, so groups with equal keys stay in the box's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<std::shared_ptr<GroupModel>> sorted;
    for (auto &[key, group] : keyed)
        sorted.append(std::move(group));
    groups.assign(std::move(sorted));
}

QString GroupState::getSortKey(const QString &name)
{
    return PinyinSortKey::instance().keyOf(name);
}
