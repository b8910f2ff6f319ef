/*
 * Feeds a text to a terminal in slices, with a zero-interval single-shot timer letting other
 * events run between turns. Calling replay resets the position and starts the timer, and feed
 * starts it again until the text is used up.
 */
#include "term_log_replay.h"

#include "core/term/terminal_emulator.h"

#include <QElapsedTimer>

TermLogReplay::TermLogReplay(TerminalEmulator &terminal, QObject *parent) : QObject(parent), m_terminal(terminal)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &TermLogReplay::feed);
}

void TermLogReplay::replay(QString text)
{
    m_text = std::move(text);
    m_position = 0;
    m_terminal.clear();
    m_turn.start();
}

void TermLogReplay::feed()
{
    QElapsedTimer turn;
    turn.start();
    const qsizetype size = m_text.size();
    while (m_position < size && turn.elapsed() < kTurnBudgetMs) {
        qsizetype end = std::min(size, m_position + kSliceChars);
        // A surrogate pair stays in one slice.
        if (end < size && m_text.at(end - 1).isHighSurrogate())
            ++end;
        m_terminal.writeText(QStringView(m_text).sliced(m_position, end - m_position));
        m_position = end;
    }
    if (m_position < size) {
        m_turn.start();
        return;
    }
    // Cleared before the signal, so a slot that calls replay again keeps its new text.
    m_text.clear();
    emit finished();
}
