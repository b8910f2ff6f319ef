/*
 * Builds the connection data for one SSH hop from the stored host record and, if the record names
 * one, its stored key. jumpHosts() looks up each id of the target and passes the found record
 * through hopOf(), the same conversion that is open to callers for the target itself.
 */
#include "hop_resolver.h"

#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/host/host_service_logic.h"

namespace {

const QString kUnknownJumpHost = QStringLiteral("jump host %1 is not among the stored hosts");
const QString kBadPort = QStringLiteral("port %1 of %2 is outside 1-65535");
constexpr qint64 kLowestPort = 1;
constexpr qint64 kHighestPort = 65535;

} // namespace

HopResolver::HopResolver(const HostServiceLogic &hosts, const CertificateServiceLogic &certificates)
    : m_hosts(hosts), m_certificates(certificates)
{
}

QList<Result<SshHop>> HopResolver::jumpHosts(const HostModel &target) const
{
    QList<Result<SshHop>> hops;
    // One result per id in list order, failures included, so positions match the target's list; a
    // target without a list gives an empty one.
    for (const QString &id : target.jumpHostIds.value_or(QStringList()))
        hops.append(jumpHost(id));
    return hops;
}

Result<SshHop> HopResolver::jumpHost(const QString &id) const
{
    const HostServiceLogic::Ptr host = m_hosts.getHostById(id);
    if (!host)
        return Result<SshHop>::failure(kUnknownJumpHost.arg(id));
    return hopOf(*host);
}

// The port is stored as typed in older versions; cut to 16 bits it would name another server's port.
Result<SshHop> HopResolver::hopOf(const HostModel &host) const
{
    if (host.port < kLowestPort || host.port > kHighestPort)
        return Result<SshHop>::failure(kBadPort.arg(host.port).arg(host.name));
    SshHop hop;
    hop.name = host.name;
    hop.address = host.ipAddress;
    // The range check above keeps this cast lossless: 65558 would otherwise become port 22.
    hop.port = quint16(host.port);
    hop.username = host.username;
    hop.password = host.password;
    if (!host.certificateId)
        return hop;
    if (const CertificateServiceLogic::Ptr key = m_certificates.getCertificateById(*host.certificateId)) {
        hop.privateKey = key->privateKey;
        hop.passphrase = key->privateKeyPassword;
    }
    return hop;
}
