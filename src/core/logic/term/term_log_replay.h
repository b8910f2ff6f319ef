#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class TerminalEmulator;

// Writes a recording into a terminal in slices, a few milliseconds of them per turn of the event
// loop, so a recording of any size never holds the UI up.
class TermLogReplay : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kSliceChars = 32 * 1024;
    static constexpr int kTurnBudgetMs = 8;

    explicit TermLogReplay(TerminalEmulator &terminal, QObject *parent = nullptr);

    // Empties the terminal (scrollback included, cursor home) and starts writing `text` into it;
    // a replay still under way is dropped.
    void replay(QString text);
    bool isRunning() const { return m_turn.isActive(); }

signals:
    void finished();

private:
    void feed();

    TerminalEmulator &m_terminal;
    QString m_text;
    qsizetype m_position = 0;
    QTimer m_turn;
};
