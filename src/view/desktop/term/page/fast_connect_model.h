#pragma once

#include "view/desktop/term/page/fast_connect_list.h"

#include <QAbstractListModel>

// Quick connect's rows: each non-empty group's heading, then one row per host.
class FastConnectModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr char kRecentHeading[] = "最近连接";
    static constexpr char kAllHeading[] = "全部主机";
    static constexpr char kNeverConnected[] = "无记录";
    enum Role { HeadingRole = Qt::UserRole + 1, BadgeRole, SubtitleRole };

    using QAbstractListModel::QAbstractListModel;

    void setGroups(const FastConnectList::Groups &groups);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Null for a heading row.
    FastConnectList::HostPtr hostAt(int row) const;

private:
    struct Row
    {
        QString heading;
        FastConnectList::HostPtr host;
    };
    QList<Row> m_rows;
};
