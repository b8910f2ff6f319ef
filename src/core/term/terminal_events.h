#pragma once

// What a terminal tells those who follow it. Output changes are told once, then not again until the
// listener's rearm() takes them in, so a frame clock costs nothing per chunk. The other events are
// told as they happen.
// A listener has no use for every event, hence the empty bodies.
class TerminalEvents
{
public:
    virtual ~TerminalEvents() = default;
    virtual void outputChanged() {}
    // resize() changed the size.
    virtual void resized(int /*cols*/, int /*rows*/) {}
    // The program asked for pointer events (9, 1000, 1002, 1003) or gave them up.
    virtual void mouseTrackingChanged(bool /*tracking*/) {}
};
