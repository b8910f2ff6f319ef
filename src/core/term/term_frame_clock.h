#pragma once

#include "core/term/term_changed_lines.h"
#include "core/term/terminal_events.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class TerminalEmulator;

// The one frame clock of a terminal window. The first change after a frame starts it; the frame
// runs the window's passes in their order (highlighting, then painting, then whatever shows the
// painted terminal) over the changes this clock's own listener record holds, then takes them in.
// A window's passes thus never race each other, and two windows on one terminal each see every
// change. Stopped (a hidden window) it lets changes gather until it runs again.
class TermFrameClock : public QObject, private TerminalEvents
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    enum class Stage { Highlight, Paint, Show };
    using Pass = std::function<void(const TermChangedLines &changed)>;

    explicit TermFrameClock(TerminalEmulator &term, QObject *parent = nullptr);
    ~TermFrameClock() override;

    TerminalEmulator &terminal() const { return *m_term; }
    // Follows another terminal; its first frame sees everything.
    void setTerminal(TerminalEmulator &term);
    void setPass(Stage stage, Pass pass);
    // Told at once, outside the frames: the program took the mouse or gave it up.
    void setMouseTrackingCallback(std::function<void(bool tracking)> callback) { m_onMouseTracking = std::move(callback); }
    // Running, the clock starts a frame at once when changes wait.
    void setRunning(bool running);
    // The spacing of frames while changes keep coming.
    void setInterval(int ms) { m_intervalMs = ms; }
    bool isActive() const { return m_timer.isActive(); }
    // Runs a frame now instead of at the clock's next tick.
    void runFrame();

private:
    void outputChanged() override;
    void mouseTrackingChanged(bool tracking) override;
    // After a quiet spell of a frame's spacing, a change (a typed key's echo) is shown at the next turn of
    // the event loop; a change within the spacing is shown once the spacing since the last frame is up, so
    // while changes keep coming frames stay that far apart, and no farther.
    void scheduleFrame();

    TerminalEmulator *m_term;
    std::array<Pass, 3> m_passes;
    std::function<void(bool tracking)> m_onMouseTracking;
    QTimer m_timer;
    int m_intervalMs = kFrameMs;
    // Since the end of the last frame.
    QElapsedTimer m_sinceFrame;
    bool m_running = false;
    // A new record holds everything, so the first frame lays out the terminal as it stands.
    bool m_waiting = true;
};
