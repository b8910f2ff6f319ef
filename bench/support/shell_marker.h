#pragma once

#include <QByteArray>
#include <QString>

class TermModel;

// Runs a command in a session's shell and waits until its output shows a marker. The typed line holds the
// marker split in two, so only echo's output holds it whole.
class ShellMarker
{
public:
    static bool run(TermModel &model, const QString &command, const QByteArray &marker);
    // The line to type: `command; echo marker`, the marker split.
    static QString typedLine(const QString &command, const QByteArray &marker);
};

// Whether a stream has shown a marker yet, also one cut across chunks. The marker may sit anywhere in a
// chunk: the shell's prompt, with its mode sequences, often follows it in the same one.
class MarkerWatch
{
public:
    explicit MarkerWatch(QByteArray marker) : m_marker(std::move(marker)) {}

    void onChunk(const QByteArray &chunk)
    {
        const qsizetype carried = m_marker.size() - 1;
        seen = seen || chunk.contains(m_marker) || (m_tail + chunk.left(carried)).contains(m_marker);
        m_tail = (m_tail + chunk.right(carried)).right(carried);
    }

    bool seen = false;

private:
    QByteArray m_marker;
    QByteArray m_tail;
};
