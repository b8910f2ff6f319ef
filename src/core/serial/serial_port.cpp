/*
 * Opens and configures a serial port, passes on what a reader thread receives, and queues writes
 * the port cannot take at once. Opening goes from finding the port to configuring it to preparing
 * the reader, which starts only on startReading(). Each step records what it acquired in the
 * members, so close(), which the destructor also calls, can release a half-opened port. Writes go
 * out directly until the port takes less than offered; then a timer sends the rest in order.
 */
#include "serial_port.h"

#include "serial_device_name.h"
#include "serial_texts.h"
#include "terminal_device_calls.h"

namespace {

constexpr int kDataBits = 8;
constexpr int kStopBits = 1;
// Often enough that typed text seems instant, rare enough to cost nothing while a slow port drains.
constexpr int kRetryMs = 10;
const QString kClosed = QStringLiteral("串口已关闭");
const QString kNoSuchPort = QStringLiteral("系统中没有名为 %1 的串口");

} // namespace

Result<std::unique_ptr<SerialPort>> SerialPort::open(std::shared_ptr<const SerialLibrary> library,
                                                     const QString &name, int baudRate)
{
    using Opened = Result<std::unique_ptr<SerialPort>>;
    const QString device = serialDeviceName(name);
    const QByteArray deviceName = device.toLocal8Bit();
    // Owned from the start, so that each early return below runs the destructor and releases what
    // was acquired.
    std::unique_ptr<SerialPort> port(new SerialPort(std::move(library), name));
    int found = port->m_library->api().getPortByName(deviceName.constData(), &port->m_port);
    // A device the library does not know but the system does (a pseudo-terminal) is opened directly.
    if (found == SerialLibrary::kErrorArg && isCharacterDevice(device)) {
        if (std::shared_ptr<const SerialLibrary> direct = terminalDeviceCalls()) {
            // The library is replaced in the object itself, because the port must later be used
            // and freed through the same calls that produced it.
            port->m_library = std::move(direct);
            found = port->m_library->api().getPortByName(deviceName.constData(), &port->m_port);
        }
    }
    // Taken only after the possible replacement above, so that it refers to the library in use.
    const SerialLibrary::Api &api = port->m_library->api();
    if (found != SerialLibrary::kOk) {
        // Keeps close() from freeing a port that was not obtained.
        port->m_port = nullptr;
        // The library calls a name it cannot find an invalid argument, which tells the user nothing.
        const QString error =
            found == SerialLibrary::kErrorArg ? kNoSuchPort.arg(name) : port->m_library->errorText(found);
        return Opened::failure(SerialTexts::setupFailed(error));
    }
    if (api.open(port->m_port, SerialLibrary::kModeReadWrite) != SerialLibrary::kOk)
        return Opened::failure(SerialTexts::openFailed(api.lastErrorCode(), name));
    // Set only after a successful open: close() frees a port that was found but closes only one
    // that was opened.
    port->m_open = true;
    Status ready = port->configure(baudRate);
    if (ready)
        ready = port->watchInput();
    if (!ready)
        return Opened::failure(SerialTexts::setupFailed(ready.error()));
    return port;
}

SerialPort::SerialPort(std::shared_ptr<const SerialLibrary> library, QString name)
    : m_library(std::move(library)), m_name(std::move(name))
{
    // Single-shot, because sendQueued() starts the timer again only while bytes remain.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &SerialPort::retryQueued);
}

SerialPort::~SerialPort()
{
    close();
}

QString SerialPort::name() const
{
    return m_name;
}

Status SerialPort::configure(int baudRate)
{
    const SerialLibrary::Api &api = m_library->api();
    SerialLibrary::Config *config = nullptr;
    int result = api.newConfig(&config);
    if (result != SerialLibrary::kOk)
        return failure(result);
    // The steps run until one fails, and result keeps that step's code. The settings are gathered
    // in config and reach the port only with setConfig(), so a rejected value leaves the port as
    // it was.
    result = api.setConfigBaudrate(config, baudRate);
    if (result == SerialLibrary::kOk)
        result = api.setConfigBits(config, kDataBits);
    if (result == SerialLibrary::kOk)
        result = api.setConfigStopbits(config, kStopBits);
    if (result == SerialLibrary::kOk)
        result = api.setConfigParity(config, SerialLibrary::kParityNone);
    if (result == SerialLibrary::kOk)
        result = api.setConfig(m_port, config);
    // The error text is fetched before config is freed, so no other library call comes between the
    // failure and the question about it.
    const Status status = result == SerialLibrary::kOk ? Status() : failure(result);
    api.freeConfig(config);
    return status;
}

Status SerialPort::watchInput()
{
    const SerialLibrary::Api &api = m_library->api();
    int result = api.newEventSet(&m_events);
    if (result != SerialLibrary::kOk) {
        m_events = nullptr;
        return failure(result);
    }
    result = api.addPortEvents(m_events, m_port, SerialLibrary::kEventRxReady | SerialLibrary::kEventError);
    // The event set stays in m_events and is freed by close().
    if (result != SerialLibrary::kOk)
        return failure(result);
    m_reader = std::make_unique<SerialReader>(*m_library, m_port, m_events);
    // Queued: the reader's signals come from its thread, and close() drops what it has not delivered yet.
    connect(m_reader.get(), &SerialReader::received, this, [this](const QByteArray &chunk) {
        // Signals already queued when close() joined the reader can still arrive afterwards; this
        // check discards them.
        if (!m_closed)
            emit received(chunk);
    }, Qt::QueuedConnection);
    connect(m_reader.get(), &SerialReader::failed, this, [this](const QString &error) {
        if (!m_closed)
            emit readFailed(error);
    }, Qt::QueuedConnection);
    connect(m_reader.get(), &QThread::finished, this, [this] {
        if (!m_closed)
            emit ended();
    }, Qt::QueuedConnection);
    return {};
}

void SerialPort::startReading()
{
    if (m_reader && !m_closed)
        m_reader->start();
}

Status SerialPort::write(const QByteArray &bytes)
{
    if (m_closed)
        return Status::failure(kClosed);
    m_unsent += bytes;
    // Bytes are already waiting for the timer, so the new ones stay behind them. Success here
    // means accepted: a later failure comes through writeFailed.
    if (m_retry.isActive())
        return {};
    return sendQueued();
}

Status SerialPort::sendQueued()
{
    if (m_unsent.isEmpty())
        return {};
    const int sent = m_library->api().nonblockingWrite(m_port, m_unsent.constData(), size_t(m_unsent.size()));
    // The whole queue is dropped on an error, so later writes do not resend old bytes.
    if (sent < 0) {
        m_unsent.clear();
        return failure(sent);
    }
    // If 100 bytes are queued and the port takes 60, the last 40 stay and are tried again after 10
    // ms. A result of 0 keeps them all.
    m_unsent.remove(0, sent);
    if (!m_unsent.isEmpty())
        m_retry.start();
    return {};
}

void SerialPort::retryQueued()
{
    const Status sent = sendQueued();
    // No caller is waiting for a result at this point, so the error goes out as a signal.
    if (!sent)
        emit writeFailed(sent.error());
}

void SerialPort::close()
{
    if (m_closed)
        return;
    // Set before anything is torn down, so repeated calls return at once and the reader's handlers
    // fall silent.
    m_closed = true;
    m_retry.stop();
    m_unsent.clear();
    if (m_reader) {
        // The reader was given the port and the event set, so its thread must have ended before
        // either is freed.
        m_reader->requestInterruption();
        m_reader->wait();
        m_reader.reset();
    }
    const SerialLibrary::Api &api = m_library->api();
    // Release runs in reverse order of acquisition: the event set that refers to the port, then
    // the open port, then its handle.
    if (m_events)
        api.freeEventSet(m_events);
    if (m_open)
        api.close(m_port);
    if (m_port)
        api.freePort(m_port);
    m_events = nullptr;
    m_port = nullptr;
    m_open = false;
}

// Call it straight after the failed library call and on the same thread, since the text may come
// from the library's last error.
Status SerialPort::failure(int result) const
{
    return Status::failure(m_library->errorText(result));
}
