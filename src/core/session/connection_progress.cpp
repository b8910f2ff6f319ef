/*
 * Supplies the progress lines of an SSH connection attempt, as fixed texts with the hop's number,
 * name and address filled in. Nothing here remembers how far the attempt has got: the caller picks
 * the line and its moment, and each text brings its own line end.
 */
#include "connection_progress.h"

namespace {

const QString kConnecting = QStringLiteral("Connecting...\r\n");
// The escape codes colour the terminal text: 36 is cyan, 33 yellow, 32 green. Each coloured line
// ends with code 0 before its line break, so the colour does not spill into what follows.
const QString kChainStart = QStringLiteral("\033[36m⛓️  Establishing connection via %1 jump host(s)...\033[0m\r\n");
const QString kHopConnecting = QStringLiteral("\033[33m🔁 Connecting to jump host %1: %2 (%3)...\033[0m\r\n");
const QString kHopConnected = QStringLiteral("Connected to jump host %1\r\n");
const QString kHopAuthenticating = QStringLiteral("\033[33m🔐 Authenticating jump host %1...\033[0m\r\n");
const QString kHopAuthenticated = QStringLiteral("\033[32m✅ Jump host %1 authenticated.\033[0m\r\n");
// Two lines in one text: the target's connection and the start of its authentication are announced
// together, whereas a jump host has a separate text for each.
const QString kTargetConnected =
    QStringLiteral("Connected,Authenticating...\r\n\033[33m🔐 Authenticating target host...\033[0m\r\n");
const QString kTargetAuthenticated = QStringLiteral("\033[32m✅ Target host authenticated.\033[0m\r\n");

} // namespace

QString ConnectionProgress::connecting()
{
    return kConnecting;
}

QString ConnectionProgress::chainStart(int jumpHosts)
{
    return kChainStart.arg(jumpHosts);
}

QString ConnectionProgress::hopConnecting(int hop, const QString &name, const QString &address)
{
    // One arg() call, so a name holding "%1" stays as it is.
    return kHopConnecting.arg(QString::number(hop), name, address);
}

QString ConnectionProgress::hopConnected(int hop)
{
    return kHopConnected.arg(hop);
}

QString ConnectionProgress::hopAuthenticating(int hop)
{
    return kHopAuthenticating.arg(hop);
}

QString ConnectionProgress::hopAuthenticated(int hop)
{
    return kHopAuthenticated.arg(hop);
}

QString ConnectionProgress::targetConnected()
{
    return kTargetConnected;
}

QString ConnectionProgress::targetAuthenticated()
{
    return kTargetAuthenticated;
}
