#pragma once

#include <QString>
#include <QtGlobal>

// A server on 127.0.0.1 stands in for a remote machine, whose work (its shells, the monitor's scripts) would
// not take the client's CPUs. Split gives the server CPUs of its own, so a benchmark weighs the client and
// its peers only against each other.
class LoopbackCpus
{
public:
    // Pins every thread of this process, and what it starts later, to the lower half of the CPUs it may use,
    // and the server process, and what it starts later, to the upper half. Changes nothing and answers why
    // when the server is not running, there are fewer than four CPUs or the kernel refuses; otherwise says
    // which CPUs each side has.
    static QString split(qint64 serverPid);
};
