#pragma once

#include "base/result.h"
#include "support/sshd_fixture.h"

#include <QString>

// OpenSSH's sshd on a free loopback port for the picture, with a fresh client key that logs in as
// the test account (or, without root, as the current user). It stops with the object.
class LocalSshd
{
public:
    Status start();

    QString address() const;
    quint16 port() const;
    QString user() const;
    // The private key in OpenSSH's text form, as a stored key holds it.
    Result<QString> clientKey() const;
    enum class Trust { CurrentKey, StaleKey };
    // Adds the server's host key to a known_hosts file, as if the user had accepted it before; or,
    // for a stale key, another key of the same type, as if the server had replaced its key since.
    Status trustIn(const QString &knownHostsPath, Trust trust = Trust::CurrentKey) const;

private:
    SshdFixture m_sshd;
};
