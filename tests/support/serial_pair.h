#pragma once

#include "base/result.h"
#include "peer_process.h"

#include <QString>
#include <QStringList>

// Two pseudo-terminals joined by socat: bytes written to one device come out of the other, like a null-modem
// cable. The real libserialport refuses ptys, so serial tests point LIBSERIALPORT_PATH at standInLibraryPath(),
// our pty-backed stand-in. Tests never use a real serial device. socat ends with the pair.
class SerialPair
{
public:
    Status start();
    // Ends socat; an end still open then reads as a port whose cable was pulled.
    void stop();

    QString firstPath() const;
    QString secondPath() const;

    static QString standInLibraryPath();

private:
    Status readDevicePaths();

    PeerProcess m_process;
    QStringList m_paths;
};
