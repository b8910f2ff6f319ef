#pragma once

#include "serial_library.h"

#include <QByteArray>
#include <QThread>

// Waits for a port's input on a thread of its own, so the event loop never blocks, and hands what arrives
// over as signals: chunks, then a failure or nothing, and QThread::finished when it stops. It stops on a
// failure, on a line that hung up, and when asked to.
class SerialReader : public QThread
{
    Q_OBJECT

public:
    static constexpr int kWaitMs = 500;

    SerialReader(const SerialLibrary &library, SerialLibrary::Port *port, SerialLibrary::EventSet *events);

signals:
    void received(const QByteArray &chunk);
    void failed(const QString &error);

protected:
    void run() override;

private:
    enum class Turn { Go, Stop };

    Turn waitAndRead();
    // Reads up to `size` bytes and hands them on: the count read, or the library's failure after reporting it.
    int readAndHand(int size);
    Turn fail(int result);

    const SerialLibrary &m_library;
    SerialLibrary::Port *m_port;
    SerialLibrary::EventSet *m_events;
    int m_emptyEarlyWakes = 0;
};
