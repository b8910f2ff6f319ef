/*
 * Gathers frames from the source in a write buffer and passes it to the target once it holds
 * bufferSize bytes, with a last flush for the rest. Because the frames come sorted by offset, one
 * chunk read from the source can serve several of them in a row.
 */
#include "core/storage/store_box_compactor.h"

#include "core/storage/store_file.h"

namespace {

constexpr qint64 bufferSize = 64000;
const QString unexpectedEof = QStringLiteral("Could not compact box: Unexpected EOF.");

} // namespace

StoreBoxCompactor::StoreBoxCompactor(StoreFile &source, StoreFile &target)
    : m_source(source), m_target(target)
{
    // The buffer holds at most 63999 bytes before an append, so a frame of up to 64000 fits
    // without reallocation.
    m_write.reserve(2 * bufferSize);
}

Status StoreBoxCompactor::copy(const std::vector<std::shared_ptr<Frame>> &frames)
{
    for (const auto &frame : frames) {
        Status loaded = load(*frame);
        if (!loaded)
            return loaded;
        m_write.append(m_read.constData() + (frame->offset - m_readStart), frame->length);
        if (m_write.size() < bufferSize)
            continue;
        Status flushed = flush();
        if (!flushed)
            return flushed;
    }
    return flush();
}

// Makes the read buffer cover the frame, reading on from the frame's start when it does not.
Status StoreBoxCompactor::load(const Frame &frame)
{
    const qint64 end = frame.offset + frame.length;
    if (frame.offset >= m_readStart && end <= m_readStart + m_read.size())
        return {};
    // A frame larger than the buffer is read whole; a smaller one brings the bytes after it along.
    Result<QByteArray> chunk = m_source.read(frame.offset, std::max<qint64>(bufferSize, frame.length));
    if (!chunk)
        return Status::failure(chunk.error());
    m_read = std::move(chunk).value();
    m_readStart = frame.offset;
    if (m_read.size() < frame.length)
        return Status::failure(unexpectedEof);
    return {};
}

Status StoreBoxCompactor::flush()
{
    if (m_write.isEmpty())
        return {};
    Status written = m_target.write(m_written, m_write);
    if (!written)
        return written;
    m_written += m_write.size();
    m_write.resize(0);
    return {};
}
