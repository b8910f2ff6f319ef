#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/model/host_model.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class AddState;
class HostServiceLogic;

// The jump-host tab's state: the hosts offered for the chain, the chain edits of the editor's
// form, and a latency per chained host of its own, apart from the host list's cache. Made
// anew on each visit of the tab, so its latencies are measured again.
class HostJumpState
{
public:
    using Ptr = std::shared_ptr<HostModel>;

    static constexpr int kManyHops = 3;

    explicit HostJumpState(AddState &form);

    ObservableList<Ptr> filteredHosts;
    // Milliseconds by host id; -1 for no reply or a failed probe.
    Observable<QHash<QString, int>> pingById;

    // Case-sensitive and untrimmed; an empty text offers every stored host.
    void search(const QString &text);
    // Appends the host to the chain unless it is there already.
    void addHop(const QString &id);
    void removeHop(const QString &id);
    // Chained hosts that are still stored, in chain order.
    QList<Ptr> shownHops() const;
    // Moves the shown hop at `from` to `to`, counted before the hop is taken out. Ids of hosts
    // that are gone keep their places in the chain.
    void moveHop(int from, int to);
    static QString hopCountText(qsizetype hops);
    // Measures the host once per visit; a result after the tab is gone is dropped.
    void loadPing(const Ptr &host);

private:
    void showAll();

    AddState &m_form;
    HostServiceLogic &m_hostService;
    QObject m_alive;
};
