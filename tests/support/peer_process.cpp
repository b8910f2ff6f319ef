/*
 * Creates child processes whose deleter allows five seconds after a polite stop, then kills and
 * waits before freeing the object.
 */
#include "peer_process.h"

namespace {

constexpr int kStopTimeoutMs = 5000;

} // namespace

void PeerProcessEnder::operator()(QProcess *process) const
{
    process->terminate();
    if (!process->waitForFinished(kStopTimeoutMs)) {
        process->kill();
        process->waitForFinished();
    }
    delete process;
}

PeerProcess makePeerProcess()
{
    return PeerProcess(new QProcess);
}
