#pragma once

#include "core/common/result.h"
#include "core/model/host_model.h"
#include "core/ssh/ssh_hop.h"

#include <QList>

class CertificateServiceLogic;
class HostServiceLogic;

// Turns stored host records into what each SSH client of a chain is given: the jump hosts by the target's
// list of ids (an id that names no stored host stays a failure, for the chain to meet in its turn) and the
// target, each with the text of its stored private key.
class HopResolver
{
public:
    HopResolver(const HostServiceLogic &hosts, const CertificateServiceLogic &certificates);

    QList<Result<SshHop>> jumpHosts(const HostModel &target) const;
    SshHop hopOf(const HostModel &host) const;

private:
    Result<SshHop> jumpHost(const QString &id) const;

    const HostServiceLogic &m_hosts;
    const CertificateServiceLogic &m_certificates;
};
