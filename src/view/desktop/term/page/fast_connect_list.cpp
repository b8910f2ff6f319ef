/*
 * Splits the hosts into a recent group and the rest, then applies the search to both. The order of
 * the steps matters: sorting, cutting and splitting come before filtering, so a search never moves
 * a host from one group to the other.
 */
#include "view/desktop/term/page/fast_connect_list.h"

#include <QSet>

#include <algorithm>

FastConnectList::Groups FastConnectList::build(const QList<HostPtr> &hosts, const QString &keyword)
{
    Groups groups;
    for (const HostPtr &host : hosts) {
        if (host->lastConnection)
            groups.recent.append(host);
    }
    // Only hosts with a last connection were collected, so the comparison may dereference it.
    // Equal times keep the order of the input.
    std::stable_sort(groups.recent.begin(), groups.recent.end(),
                     [](const HostPtr &a, const HostPtr &b) { return *a->lastConnection > *b->lastConnection; });
    if (groups.recent.size() > kRecentCount)
        groups.recent.resize(kRecentCount);
    // Taken after the cut, so the eleventh most recent host lands among the others instead of
    // vanishing.
    QSet<QString> recentIds;
    for (const HostPtr &host : groups.recent)
        recentIds.insert(host->id);
    for (const HostPtr &host : hosts) {
        if (!recentIds.contains(host->id))
            groups.others.append(host);
    }
    const QString search = keyword.trimmed().toLower();
    if (search.isEmpty())
        return groups;
    const auto unmatched = [&search](const HostPtr &host) { return !matches(*host, search); };
    groups.recent.removeIf(unmatched);
    groups.others.removeIf(unmatched);
    return groups;
}

bool FastConnectList::matches(const HostModel &host, const QString &search)
{
    const auto holds = [&search](const QString &text) { return text.contains(search, Qt::CaseInsensitive); };
    return holds(host.name) || holds(host.ipAddress) || (host.remark && holds(*host.remark));
}

QString FastConnectList::badgeOf(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane takes two UTF-16 units; cutting after the first would
    // leave half a character.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length).toUpper();
}

QString FastConnectList::formatDate(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
