#pragma once

#include "base/result.h"
#include "core/model/host_model.h"
#include "core/ssh/ssh_hop.h"

#include <QList>

class CertificateServiceLogic;
class HostServiceLogic;

// Turns stored host records into what each SSH client of a chain is given: the jump hosts by the target's
// list of ids and the target, each with the text of its stored private key. An id that names no stored
// host, and a port outside 1-65535, stay failures, for the chain to meet in their turn.
class HopResolver
{
public:
    HopResolver(const HostServiceLogic &hosts, const CertificateServiceLogic &certificates);

    QList<Result<SshHop>> jumpHosts(const HostModel &target) const;
    Result<SshHop> hopOf(const HostModel &host) const;

private:
    Result<SshHop> jumpHost(const QString &id) const;

    const HostServiceLogic &m_hosts;
    const CertificateServiceLogic &m_certificates;
};
