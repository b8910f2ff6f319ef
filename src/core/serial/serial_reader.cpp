#include "serial_reader.h"

#include <QElapsedTimer>

namespace {

// A wait that ends well before its time with nothing to read means the line hung up (poll keeps reporting
// it); a few in a row rule out a chance wake, and stop the loop from spinning on a dead line.
constexpr int kEarlyMarginMs = 50;
constexpr int kHangUpWakes = 3;
constexpr int kProbeSize = 4096;

} // namespace

SerialReader::SerialReader(const SerialLibrary &library, SerialLibrary::Port *port, SerialLibrary::EventSet *events)
    : m_library(library), m_port(port), m_events(events)
{
}

void SerialReader::run()
{
    while (!isInterruptionRequested() && waitAndRead() == Turn::Go) {
    }
}

SerialReader::Turn SerialReader::waitAndRead()
{
    const SerialLibrary::Api &api = m_library.api();
    QElapsedTimer waited;
    waited.start();
    const int waitResult = api.wait(m_events, kWaitMs);
    if (waitResult < 0)
        return fail(waitResult);
    const int count = api.inputWaiting(m_port);
    if (count < 0)
        return fail(count);
    if (count > 0)
        return readAndHand(count) < 0 ? Turn::Stop : Turn::Go;
    if (waited.elapsed() >= kWaitMs - kEarlyMarginMs)
        return Turn::Go;
    // Reading says what the count could not: a hung-up line reads as a failure or as its end.
    const int read = readAndHand(kProbeSize);
    if (read < 0)
        return Turn::Stop;
    return read > 0 || ++m_emptyEarlyWakes < kHangUpWakes ? Turn::Go : Turn::Stop;
}

int SerialReader::readAndHand(int size)
{
    QByteArray chunk(size, Qt::Uninitialized);
    const int read = m_library.api().nonblockingRead(m_port, chunk.data(), size_t(size));
    if (read < 0) {
        fail(read);
        return read;
    }
    if (read == 0)
        return 0;
    m_emptyEarlyWakes = 0;
    chunk.truncate(read);
    emit received(chunk);
    return read;
}

SerialReader::Turn SerialReader::fail(int result)
{
    emit failed(m_library.errorText(result));
    return Turn::Stop;
}
