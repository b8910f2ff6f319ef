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

// Whether a stream has shown a marker yet, looking only at the end of each chunk.
class MarkerWatch
{
public:
    explicit MarkerWatch(QByteArray marker) : m_marker(std::move(marker)) {}

    void onChunk(const QByteArray &chunk)
    {
        m_tail = (m_tail + chunk.right(m_marker.size() * 2)).right(m_marker.size() * 2);
        seen = seen || m_tail.contains(m_marker);
    }

    bool seen = false;

private:
    QByteArray m_marker;
    QByteArray m_tail;
};
