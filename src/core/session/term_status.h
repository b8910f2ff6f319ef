#pragma once

// The connection state of a session, with the values the session's observers know it by.
enum class TermStatus
{
    // Also a new session before its connection starts.
    Connected = 0,
    Connecting = 1,
    // Failed or ended.
    Disconnected = 2,
};
