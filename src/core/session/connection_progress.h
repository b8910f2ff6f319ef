#pragma once

#include <QString>

// The lines an SSH connection attempt writes into its session's terminal while it goes, hop by hop.
class ConnectionProgress
{
public:
    static QString connecting();
    static QString chainStart(int jumpHosts);
    static QString hopConnecting(int hop, const QString &name, const QString &address);
    static QString hopConnected(int hop);
    static QString hopAuthenticating(int hop);
    static QString hopAuthenticated(int hop);
    static QString targetConnected();
    static QString targetAuthenticated();
};
