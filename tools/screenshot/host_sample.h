#pragma once

#include "base/result.h"
#include "core/model/certificate_model.h"
#include "core/model/group_model.h"
#include "core/model/host_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class LocalSshd;

// Groups, private keys and hosts to store before the window opens. The JSON file holds the arrays
// "groups", "certificates" and "hosts" of records in their own JSON form; the bookkeeping fields
// (version, syncStatus, a key's length, a group's host count) may be left out. A host with
// "sshd": true is the local server of --sshd.
class HostSample
{
public:
    static constexpr QLatin1StringView kSshdKeyId{"sshd-key"};

    static Result<HostSample> read(const QString &path);

    bool wantsSshd() const { return !m_sshdHostIds.isEmpty(); }
    // Points the marked hosts at the server, logging in as its user with its client key.
    Status bindTo(const LocalSshd &sshd);

    QList<std::shared_ptr<GroupModel>> groups;
    QList<std::shared_ptr<CertificateModel>> certificates;
    QList<std::shared_ptr<HostModel>> hosts;

private:
    void countGroupHosts();

    QStringList m_sshdHostIds;
};
