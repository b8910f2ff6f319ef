#pragma once

#include "core/logic/host/host_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/host_model.h"

#include <QList>
#include <QString>

#include <memory>

// The repository of the stored hosts (collection "hosts", keyed by id).
class HostServiceLogic
{
public:
    static constexpr char collectionName[] = "hosts";
    using Ptr = std::shared_ptr<HostModel>;
    using Done = StoreBox::Done;

    HostServiceLogic();

    void onInit();

    // Stores under the id, reloads, starts the backup check.
    void addHost(Ptr host, Done done = {});
    // A listed host's version + 1 becomes the version; stores, reloads. No backup check, so that
    // stamping the last connection and merging a backup start none.
    void updateHost(Ptr host, Done done = {});
    // The host editor's save of an edit: updateHost, then the backup check.
    void editHost(Ptr host, Done done = {});
    // A restored backup's records in one write: a stored id is updated as by updateHost, the
    // others are added.
    void mergeHosts(const QList<Ptr> &hosts, Done done);
    void deleteHost(const QString &id, Done done = {});
    Ptr getHostById(const QString &id) const;
    // From the collection, not the list: hosts of the group (all when empty) whose name,
    // address or remark contains keyword (all when empty), case-sensitive, by order ascending.
    Result<QList<Ptr>> fetchHostByGroupIdAndKeyword(const QString &groupId, const QString &keyword) const;

    HostState &state;

private:
    void raiseVersion(HostModel &host) const;
    void initBox();
    void reload();
    void store(Ptr host, bool backupCheck, Done done);

    RecordBox<HostModel> m_box;
};
