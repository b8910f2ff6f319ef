#pragma once

#include <QString>

// How one saved tunnel stands in one session: starting, running (listening here, or on the server for a
// remote forward), or failed to start. A tunnel the session does not run has no run.
struct ForwardRun
{
    enum class State { Starting, Running, Failed };

    State state = State::Starting;
    // The port listened on while running.
    quint16 port = 0;
    // Failed: why it did not start. Running: why the latest connection could not be carried, if one could not.
    QString reason;

    bool operator==(const ForwardRun &) const = default;
};
