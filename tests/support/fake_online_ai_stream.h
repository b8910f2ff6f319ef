#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// One open "/ai" event stream of FakeOnlineService, sent in chunked transfer encoding so that a
// clean end and a cut connection differ on the wire. A test feeds a held stream itself; a timed
// one sends its chunks on a timer.
class FakeOnlineAiStream
{
public:
    enum class Ending { Clean, CutBeforeLast };

    // Writes the status line and headers.
    explicit FakeOnlineAiStream(QTcpSocket *socket);

    void send(const QByteArray &chunk);
    // The terminating chunk: the reply is over.
    void end();
    // The connection goes down in the middle of the reply.
    void cut();
    // Sends the chunks one per interval, then ends as told.
    void play(QList<QByteArray> chunks, int intervalMs, Ending ending);

    bool isOpen() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

private:
    void step();

    QPointer<QTcpSocket> m_socket;
    QTimer m_timer;
    QList<QByteArray> m_chunks;
    Ending m_ending = Ending::Clean;
};
