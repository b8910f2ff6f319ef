#pragma once

// What a terminal tells those who follow it. A listener is told of a change once, then not again
// until the change has been taken in: after the emulator's clearDamage() or the listener's rearm(),
// so a frame clock or a per-frame pass costs nothing per chunk.
class TerminalEvents
{
public:
    virtual ~TerminalEvents() = default;
    virtual void outputChanged() = 0;
};
