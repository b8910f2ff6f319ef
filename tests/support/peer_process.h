#pragma once

#include <QProcess>

#include <memory>

// Ends a peer program run by a fixture (sshd, socat): asks it to go, and kills it only if it does not.
struct PeerProcessEnder
{
    void operator()(QProcess *process) const;
};

// A child process that is ended when its owner lets go of it.
using PeerProcess = std::unique_ptr<QProcess, PeerProcessEnder>;

PeerProcess makePeerProcess();
