#pragma once

#include "core/model/host_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

// What quick connect lists: the ten hosts connected to most recently, then every other host,
// both narrowed by a search over name, address and remark.
class FastConnectList
{
public:
    using HostPtr = std::shared_ptr<HostModel>;
    static constexpr int kRecentCount = 10;

    struct Groups
    {
        QList<HostPtr> recent;
        QList<HostPtr> others;
    };

    // A host stays in its group whatever the search: the groups are made before it applies.
    static Groups build(const QList<HostPtr> &hosts, const QString &keyword);
    // `search` is already trimmed and in lower case; empty matches every host.
    static bool matches(const HostModel &host, const QString &search);
    // The name's first character in upper case, a whole code point; "?" for no name.
    static QString badgeOf(const QString &name);
    // "yyyy-MM-dd HH:mm" of the time as stored.
    static QString formatDate(const QDateTime &time);
};
