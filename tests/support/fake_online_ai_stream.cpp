/*
 * Writes an HTTP reply by hand to a socket: headers at once, then chunks, sent by direct calls or
 * by the timer that play() starts. The socket is watched, not owned, and sending does nothing once
 * it is gone.
 */
#include "fake_online_ai_stream.h"

namespace {
const QByteArray kHeaders = QByteArrayLiteral("HTTP/1.1 200 OK\r\n"
                                              "Content-Type: text/event-stream; charset=utf-8\r\n"
                                              "Cache-Control: no-cache\r\n"
                                              "Transfer-Encoding: chunked\r\n\r\n");
}

FakeOnlineAiStream::FakeOnlineAiStream(QTcpSocket *socket) : m_socket(socket)
{
    m_socket->write(kHeaders);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
}

void FakeOnlineAiStream::send(const QByteArray &chunk)
{
    // In chunked encoding a chunk of size zero ends the reply, so an empty one must not be
    // written.
    if (!m_socket || chunk.isEmpty())
        return;
    // The size is hexadecimal: 26 bytes are announced as "1a".
    m_socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    m_socket->flush();
}

void FakeOnlineAiStream::end()
{
    if (m_socket)
        m_socket->write("0\r\n\r\n");
}

void FakeOnlineAiStream::cut()
{
    if (m_socket)
        m_socket->abort();
}

void FakeOnlineAiStream::play(QList<QByteArray> chunks, int intervalMs, Ending ending)
{
    m_chunks = std::move(chunks);
    m_ending = ending;
    m_timer.start(intervalMs);
}

void FakeOnlineAiStream::step()
{
    // Of three chunks with CutBeforeLast, two ticks send one each and the third cuts.
    const bool last = m_chunks.size() <= 1;
    if (last && m_ending == Ending::CutBeforeLast) {
        m_timer.stop();
        return cut();
    }
    if (!m_chunks.isEmpty())
        send(m_chunks.takeFirst());
    if (m_chunks.isEmpty()) {
        m_timer.stop();
        end();
    }
}
