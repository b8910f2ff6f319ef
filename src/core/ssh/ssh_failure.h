#pragma once

#include <QString>

// Why a connection attempt or a channel failed. The kind tells the session which line it writes.
class SshFailure
{
public:
    enum class Kind {
        Network,        // refused, unreachable, reset, timed out, handshake broken
        Authentication, // no method was accepted
        HostKey,        // refused by the user, or changed since it was accepted
        Key,            // the stored key does not parse, or the passphrase is wrong
        Channel,        // a channel, pty, shell or SFTP refused by the server
        Unresolved,     // a jump host that is not stored
        Abandoned,      // the attempt was given up from this side
    };

    SshFailure() = default;
    SshFailure(Kind kind, QString reason) : m_kind(kind), m_reason(std::move(reason)) {}

    Kind kind() const { return m_kind; }
    const QString &reason() const { return m_reason; }
    // The text the session writes into its terminal, without a line break.
    QString terminalText() const;

private:
    Kind m_kind = Kind::Network;
    QString m_reason;
};
