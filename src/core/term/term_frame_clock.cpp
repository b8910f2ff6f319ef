#include "core/term/term_frame_clock.h"

#include "core/term/terminal_emulator.h"

#include <algorithm>

TermFrameClock::TermFrameClock(TerminalEmulator &term, QObject *parent) : QObject(parent), m_term(&term)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TermFrameClock::runFrame);
    m_term->addListener(*this);
}

TermFrameClock::~TermFrameClock()
{
    m_term->removeListener(*this);
}

void TermFrameClock::setTerminal(TerminalEmulator &term)
{
    if (&term == m_term)
        return;
    m_term->removeListener(*this);
    m_term = &term;
    m_term->addListener(*this);
    outputChanged();
}

void TermFrameClock::setPass(Stage stage, Pass pass)
{
    m_passes[size_t(stage)] = std::move(pass);
}

void TermFrameClock::setRunning(bool running)
{
    m_running = running;
    if (!running)
        m_timer.stop();
    else if (m_waiting && !m_timer.isActive())
        scheduleFrame();
}

void TermFrameClock::outputChanged()
{
    m_waiting = true;
    if (m_running && !m_timer.isActive())
        scheduleFrame();
}

void TermFrameClock::scheduleFrame()
{
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : m_intervalMs;
    m_timer.start(int(std::max<qint64>(0, m_intervalMs - since)));
}

void TermFrameClock::mouseTrackingChanged(bool tracking)
{
    if (m_onMouseTracking)
        m_onMouseTracking(tracking);
}

// Each pass reads the record as the passes before it left it: the colours the highlighting
// sets are painted in the same frame. Taken in after the last pass, so what the passes change
// themselves starts no further frame.
void TermFrameClock::runFrame()
{
    for (const Pass &pass : m_passes) {
        if (pass)
            pass(m_term->changedLines(*this));
    }
    m_timer.stop();
    m_waiting = false;
    m_term->rearm(*this);
    m_sinceFrame.start();
}
