/*
 * Drives the sending side as a state machine fed by the receiver's headers. Asking lasts until the
 * application answers; each file then goes from Offering through Streaming to Ending, and Closing
 * follows the last one. ZRPOS starts or restarts the data, ZACK moves the window so that more is
 * read, and ZRINIT after the end of a file leads to the next. m_index names the current offer,
 * while m_sent and m_acked are offsets in its file.
 */
#include "zmodem_sender.h"

#include "zmodem_file_request.h"
#include "zmodem_protocol.h"

#include <algorithm>

namespace {

const QByteArray kOverAndOut = QByteArrayLiteral("OO");

} // namespace

ZmodemSender::ZmodemSender(Send toPeer, RequestHandler requests)
    : ZmodemTransfer(std::move(toPeer)), m_requests(std::move(requests))
{
}

void ZmodemSender::start(const ZmodemHeader &init)
{
    // Both settings come before the request, since an answer given inside the handler sends the
    // first file header at once.
    m_crc32 = init.zf0() & zmodem::kCanCrc32;
    m_encoder.setEscapeControls(init.zf0() & zmodem::kEscapeControls);
    m_requests(std::make_shared<ZmodemFileRequest>(weak_from_this()));
}

void ZmodemSender::answer(QList<ZmodemOutgoingOffer> offers)
{
    m_offers = std::move(offers);
    m_index = 0;
    offerNext();
}

void ZmodemSender::onHeader(const ZmodemHeader &header)
{
    switch (header.type) {
    case zmodem::ZRINIT:
        // A ZRINIT here means the receiver has not taken the ZFILE, so it is repeated; in Ending
        // the same header confirms the finished file.
        if (m_state == State::Offering)
            return sendFileHeader();
        if (m_state == State::Ending) {
            ++m_index;
            return offerNext();
        }
        if (m_state == State::Closing)
            sendHex(ZmodemHeader::at(zmodem::ZFIN, 0));
        return;
    case zmodem::ZNAK:
        if (m_state == State::Offering)
            sendFileHeader();
        return;
    case zmodem::ZRPOS:
        // Ending counts too: the receiver may find bytes missing after the whole file has been
        // sent.
        if (m_state == State::Offering || m_state == State::Streaming || m_state == State::Ending)
            startData(header.position());
        return;
    case zmodem::ZSKIP:
        if (m_state == State::Offering || m_state == State::Streaming)
            skipFile();
        return;
    case zmodem::ZACK:
        if (m_state != State::Streaming)
            return;
        // A late acknowledgement with a lower position must not move the window back.
        m_acked = std::max(m_acked, qint64(header.position()));
        return pump();
    case zmodem::ZFIN:
        if (m_state != State::Closing)
            return;
        send(kOverAndOut);
        return end(Tail::None);
    case zmodem::ZABORT:
    case zmodem::ZFERR:
    case zmodem::ZCAN:
        return cancel();
    default:
        return;
    }
}

void ZmodemSender::onEnd()
{
    m_source.reset();
}

void ZmodemSender::offerNext()
{
    // Releases the previous file before the next is offered; an empty list goes straight to the
    // closing ZFIN.
    m_source.reset();
    if (m_index >= m_offers.size()) {
        m_state = State::Closing;
        return sendHex(ZmodemHeader::at(zmodem::ZFIN, 0));
    }
    m_state = State::Offering;
    sendFileHeader();
}

void ZmodemSender::sendFileHeader()
{
    QByteArray out;
    m_encoder.binaryHeader(out, ZmodemHeader::withFlags(zmodem::ZFILE, zmodem::kBinaryConversion), m_crc32);
    m_encoder.dataSubpacket(out, m_offers.at(m_index).info.encode(), zmodem::ZCRCW, m_crc32);
    send(out);
}

void ZmodemSender::skipFile()
{
    // The callback is optional, and it runs before the index moves on to the next offer.
    if (const std::function<void()> &reject = m_offers.at(m_index).reject)
        reject();
    ++m_index;
    offerNext();
}

void ZmodemSender::startData(qint64 offset)
{
    // Runs for every ZRPOS, so an offer's accept may be called several times for one file, each
    // time with a new offset.
    Result<std::unique_ptr<ZmodemFileSource>> source = m_offers.at(m_index).accept(offset);
    if (!source)
        return cancel();
    m_source = std::move(source).value();
    // Equal values mean nothing is outstanding, so the full window is open again after a restart.
    m_sent = m_acked = offset;
    m_state = State::Streaming;
    sendBinary(ZmodemHeader::at(zmodem::ZDATA, std::uint32_t(offset)));
    pump();
}

void ZmodemSender::pump()
{
    QByteArray out;
    // Without acknowledgements, eight full reads of 32 KiB fill the 256 KiB window and the loop
    // stops; the next ZACK resumes it.
    while (m_state == State::Streaming && m_sent - m_acked < kWindow) {
        Result<QByteArray> bytes = m_source->read(kReadSize);
        if (!bytes) {
            send(out);
            return cancel();
        }
        const QByteArray &data = bytes.value();
        if (data.isEmpty()) {
            // The pieces before this leave the ZDATA frame open, so an empty subpacket closes it
            // before the ZEOF header. An empty file takes this path on its first read.
            m_encoder.dataSubpacket(out, {}, zmodem::ZCRCE, m_crc32);
            m_encoder.binaryHeader(out, ZmodemHeader::at(zmodem::ZEOF, std::uint32_t(m_sent)), m_crc32);
            m_state = State::Ending;
            break;
        }
        // A read of 2500 bytes goes out as 1024, 1024 and 452, and only the last piece asks for an
        // acknowledgement.
        for (qsizetype from = 0; from < data.size(); from += kSubpacket) {
            const qsizetype length = std::min(kSubpacket, data.size() - from);
            const bool last = from + length == data.size();
            // The last piece of each read asks for an acknowledgement, which moves the window.
            m_encoder.dataSubpacket(out, QByteArrayView(data).sliced(from, length),
                                    last ? zmodem::ZCRCQ : zmodem::ZCRCG, m_crc32);
        }
        m_sent += data.size();
    }
    send(out);
}

void ZmodemSender::sendBinary(const ZmodemHeader &header)
{
    QByteArray out;
    m_encoder.binaryHeader(out, header, m_crc32);
    send(out);
}
