#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/model/syn_v2.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The host list's view state. It belongs to HostsLogic and so outlives the page: the ticks,
// the filter, the search text and the latency cache are still there on the next visit.
class HostsState
{
public:
    static constexpr QLatin1StringView kAllGroups{"all"};

    // Ticked host ids in the order they were ticked.
    Observable<QStringList> selectedHosts;
    Observable<QString> groupFilter{QString(kAllGroups)};
    // The search field's text as typed, so a rebuilt page shows it again.
    Observable<QString> searchText;
    Observable<QString> keyword;
    // Latency by address in milliseconds; -1 is a measurement that got no reply.
    Observable<QHash<QString, int>> pingByAddress;
    Observable<bool> hideAddress{false};
    Observable<bool> autoSync{false};
    // The signed-in account's backups on the service, as last loaded; emptied when the account changes.
    ObservableList<SynV2> clouds;
};
