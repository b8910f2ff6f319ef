#pragma once

#include "serial_library.h"
#include "serial_reader.h"
#include "base/result.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

// One open serial port at 8 data bits, 1 stop bit and no parity, flow control as the port has it. Its
// reader hands input to the event loop as signals; writes never block. Used on the thread that opened it.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultBaudRate = 9600;

    // On failure the error is the line the session writes into its terminal.
    static Result<std::unique_ptr<SerialPort>> open(std::shared_ptr<const SerialLibrary> library,
                                                    const QString &name, int baudRate);
    ~SerialPort() override;

    QString name() const;
    // Connect to the signals first: nothing read before this is kept.
    void startReading();
    // Sends what the port takes now and the rest as soon as it takes it; fails with the library's reason.
    Status write(const QByteArray &bytes);
    // Stops and joins the reader before the port is closed and freed; no signal follows. Idempotent.
    void close();

signals:
    void received(const QByteArray &chunk);
    void readFailed(const QString &error);
    // The reader stopped by itself: after readFailed, or when the line hung up.
    void ended();
    // Bytes queued by write() could not be sent later on.
    void writeFailed(const QString &error);

private:
    SerialPort(std::shared_ptr<const SerialLibrary> library, QString name);
    Status configure(int baudRate);
    Status watchInput();
    Status sendQueued();
    void retryQueued();
    Status failure(int result) const;

    std::shared_ptr<const SerialLibrary> m_library;
    QString m_name;
    SerialLibrary::Port *m_port = nullptr;
    bool m_open = false;
    SerialLibrary::EventSet *m_events = nullptr;
    std::unique_ptr<SerialReader> m_reader;
    QByteArray m_unsent;
    QTimer m_retry;
    bool m_closed = false;
};
