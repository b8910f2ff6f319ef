/*
 * Flattens the two host groups into a single list of rows, each group led by a heading row. A row
 * without a host is a heading, and both data and hostAt rely on that.
 */
#include "view/desktop/term/page/fast_connect_model.h"

void FastConnectModel::setGroups(const FastConnectList::Groups &groups)
{
    // The reset brackets the whole rebuild, so views drop their old indexes before the rows are
    // replaced.
    beginResetModel();
    m_rows.clear();
    const auto add = [this](const char *heading, const QList<FastConnectList::HostPtr> &hosts) {
        // An empty group adds no heading either, so a search without matches leaves no rows.
        if (hosts.isEmpty())
            return;
        m_rows.append({tr(heading), nullptr});
        for (const FastConnectList::HostPtr &host : hosts)
            m_rows.append({QString(), host});
    };
    add(kRecentHeading, groups.recent);
    add(kAllHeading, groups.others);
    endResetModel();
}

int FastConnectModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FastConnectModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (!row.host)
        return role == HeadingRole || role == Qt::DisplayRole ? QVariant(row.heading) : QVariant();
    const HostModel &host = *row.host;
    switch (role) {
    case Qt::DisplayRole:
        // A nameless host is titled by its address, while its badge is still made from the empty
        // name and shows "?".
        return host.name.isEmpty() ? host.ipAddress : host.name;
    case BadgeRole:
        return FastConnectList::badgeOf(host.name);
    case SubtitleRole:
        return QStringLiteral("IP: ") + host.ipAddress + QStringLiteral("｜") +
               (host.lastConnection ? FastConnectList::formatDate(*host.lastConnection) : tr(kNeverConnected));
    default:
        return {};
    }
}

FastConnectList::HostPtr FastConnectModel::hostAt(int row) const
{
    // Null for a heading as well as for a row out of range, so callers must check the result.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).host : nullptr;
}
