/*
 * Resizes are kept in the order they arrive and the other events are just counted, so a test can
 * compare the totals after feeding a terminal.
 */
#pragma once

#include "core/term/terminal_events.h"

#include <QList>

#include <utility>

// Writes down every event a terminal tells it.
class RecordingEvents : public TerminalEvents
{
public:
    void outputChanged() override { ++changes; }
    void resized(int cols, int rows) override { sizes.append({cols, rows}); }
    void mouseTrackingChanged(bool tracking) override { tracking ? ++mouseOn : ++mouseOff; }

    int changes = 0;
    QList<std::pair<int, int>> sizes;
    int mouseOn = 0;
    int mouseOff = 0;
};
