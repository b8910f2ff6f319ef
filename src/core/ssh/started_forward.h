#pragma once

#include <QtGlobal>

// A forward that has begun: its id for stopping it and the port it listens on (here for a local forward,
// on the server for a remote one), which is the one asked for unless that was 0.
struct StartedForward
{
    quint64 id = 0;
    quint16 port = 0;
};
