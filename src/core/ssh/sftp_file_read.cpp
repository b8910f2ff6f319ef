/*
 * Streams a remote file to a sink, in order, while up to 32 read requests are open at once. Once
 * the file is opened, requestMore queues ranges and sends them; onData fills a range in whatever
 * order replies come, and deliver passes on the finished ranges at the front of the list. An empty
 * m_done marks the read as over, and the steps after that check it. The callbacks of open requests
 * hold the shared pointer that keeps the object alive.
 */
#include "core/ssh/sftp_file_read.h"

#include "core/ssh/sftp_service.h"

namespace {

constexpr quint32 kRequestSize = 128 * 1024;
constexpr int kInFlight = 32;
constexpr quint32 kReadOnly = 0x1;
constexpr quint32 kStatusEof = 1;
const QString kCannotOpen = QStringLiteral("the file %1 could not be opened: %2");
const QString kReadFailed = QStringLiteral("the file %1 could not be read: %2");

} // namespace

SftpFileRead::SftpFileRead(SftpService &service, QString path, Sink sink, Done done)
    : m_service(service), m_path(std::move(path)), m_sink(std::move(sink)), m_done(std::move(done))
{
}

void SftpFileRead::start(SftpService &service, const QString &path, Sink sink, Done done)
{
    auto read = std::make_shared<SftpFileRead>(service, path, std::move(sink), std::move(done));
    service.request(SftpPacket(SftpPacket::Open).add(path.toUtf8()).add(kReadOnly).add(quint32(0)),
                    [read](Result<SftpReply> reply) { read->onOpened(std::move(reply)); });
}

SftpFileRead::Range SftpFileRead::rangeAt(quint64 offset, quint32 length)
{
    Range range;
    range.offset = offset;
    range.length = length;
    return range;
}

void SftpFileRead::onOpened(Result<SftpReply> reply)
{
    Result<SftpReply> handle = SftpService::expect(std::move(reply), SftpPacket::Handle);
    if (!handle) {
        finish(Status::failure(kCannotOpen.arg(m_path, handle.error())));
        return;
    }
    m_handle = handle.value().string();
    requestMore();
}

void SftpFileRead::requestMore()
{
    while (m_done && !m_atEnd && m_inFlight < kInFlight) {
        m_ranges.push_back(rangeAt(m_nextOffset, kRequestSize));
        m_nextOffset += kRequestSize;
        // The callback keeps this list iterator until its reply comes. Inserting or removing other
        // ranges does not invalidate it, which a vector could not promise.
        send(std::prev(m_ranges.end()));
    }
}

void SftpFileRead::send(RangeAt range)
{
    ++m_inFlight;
    m_service.request(SftpPacket(SftpPacket::Read).add(m_handle).add(range->offset).add(range->length),
                      [self = shared_from_this(), range](Result<SftpReply> reply) {
                          self->onData(range, std::move(reply));
                      });
}

void SftpFileRead::onData(RangeAt range, Result<SftpReply> reply)
{
    --m_inFlight;
    // After finish, late replies are just counted down and their data is dropped.
    if (!m_done)
        return;
    if (reply && reply.value().type() == SftpPacket::Status && SftpReply(reply.value()).u32() == kStatusEof) {
        range->atEnd = true;
        // Stops new requests, but ranges before this one may still be on their way, so the read
        // does not end here.
        m_atEnd = true;
    } else {
        Result<SftpReply> data = SftpService::expect(std::move(reply), SftpPacket::Data);
        if (!data) {
            finish(Status::failure(kReadFailed.arg(m_path, data.error())));
            return;
        }
        range->data = data.value().string();
        range->arrived = true;
        const quint32 size = quint32(range->data.size());
        if (size == 0) {
            range->atEnd = true;
            m_atEnd = true;
        } else if (size < range->length) {
            // The rest of the range is asked for again and comes before every range after it.
            const RangeAt rest = m_ranges.insert(std::next(range), rangeAt(range->offset + size, range->length - size));
            // If 100000 of 131072 bytes arrive for offset 0, this range shrinks to 100000 and the
            // new one asks for 31072 bytes at offset 100000.
            range->length = size;
            send(rest);
        }
    }
    deliver();
    requestMore();
}

void SftpFileRead::deliver()
{
    while (!m_ranges.empty() && m_done) {
        Range &front = m_ranges.front();
        // The end counts once it reaches the front, when the data before it has gone to the sink.
        // Ranges behind it are not delivered.
        if (front.atEnd) {
            finish({});
            return;
        }
        if (!front.arrived)
            return;
        const Status taken = m_sink(std::move(front.data));
        m_ranges.pop_front();
        if (!taken) {
            finish(taken);
            return;
        }
    }
}

void SftpFileRead::finish(Status outcome)
{
    if (!m_done)
        return;
    // m_done is emptied before the call, so the outcome is reported once even if the callback
    // leads back here.
    std::exchange(m_done, nullptr)(std::move(outcome));
    if (!m_handle.isEmpty() && m_service.isOpen())
        m_service.closeHandle(m_handle);
}
