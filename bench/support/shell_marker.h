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

// Whether a stream has shown a marker yet, looking only at the end of the stream so far: what follows the
// marker is its line end and the shell's prompt (with the escapes a prompt carries: bracketed paste, the
// window title), which may come in the same chunk.
class MarkerWatch
{
public:
    static constexpr qsizetype kTrailing = 256;

    explicit MarkerWatch(QByteArray marker) : m_marker(std::move(marker)) {}

    void onChunk(const QByteArray &chunk)
    {
        const qsizetype window = m_marker.size() + kTrailing;
        m_tail = (m_tail + chunk.right(window)).right(window);
        seen = seen || m_tail.contains(m_marker);
    }

    bool seen = false;

private:
    QByteArray m_marker;
    QByteArray m_tail;
};
