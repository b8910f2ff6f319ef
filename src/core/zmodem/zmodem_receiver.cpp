/*
 * Drives the receiving side from decoded headers and subpackets. A header sets m_expect, which
 * tells how the subpackets after it are used: a ZFILE payload becomes an offer, and once that is
 * accepted, ZDATA payloads collect in m_chunk and reach the sink at the end of the feed.
 * m_position is the next byte wanted, and each request to resume names it. A ZEOF at that position
 * finishes the file, and a new ZRINIT invites the next one.
 */
#include "zmodem_receiver.h"

#include "zmodem_incoming_offer.h"
#include "zmodem_protocol.h"

ZmodemReceiver::ZmodemReceiver(Send toPeer, OfferHandler offers)
    : ZmodemTransfer(std::move(toPeer)), m_offers(std::move(offers))
{
}

void ZmodemReceiver::start()
{
    sendInit();
}

void ZmodemReceiver::accept(qint64 offset, std::unique_ptr<ZmodemFileSink> sink)
{
    m_offer.reset();
    m_sink = std::move(sink);
    m_position = offset;
    m_inData = false;
    askFrom(offset);
}

void ZmodemReceiver::skip()
{
    m_offer.reset();
    sendHex(ZmodemHeader::at(zmodem::ZSKIP, 0));
}

void ZmodemReceiver::onHeader(const ZmodemHeader &header)
{
    // Subpackets after a header that sets nothing below are ignored.
    m_expect = Expect::Nothing;
    switch (header.type) {
    case zmodem::ZRQINIT:
        // ZRINIT also means "ready for the next file", so it must not go out while an offer or a
        // file is open.
        if (!m_offer && !m_sink)
            sendInit();
        return;
    case zmodem::ZSINIT:
        m_expect = Expect::Init;
        return;
    case zmodem::ZFILE:
        m_expect = Expect::FileInfo;
        return;
    case zmodem::ZDATA:
        return onDataHeader(header);
    case zmodem::ZEOF:
        // Headers carry 32 bits, so positions compare modulo 4 GiB. A ZEOF elsewhere means bytes
        // are missing and is ignored.
        if (m_sink && header.position() == std::uint32_t(m_position))
            finishFile();
        return;
    case zmodem::ZFIN:
        sendHex(ZmodemHeader::at(zmodem::ZFIN, 0));
        return end(Tail::OverAndOut);
    case zmodem::ZABORT:
    case zmodem::ZFERR:
    case zmodem::ZCAN:
        sendHex(ZmodemHeader::at(zmodem::ZFIN, 0));
        return end(Tail::Quiet);
    case zmodem::ZCOMMAND:
        // A sender never gets to run commands here.
        return cancel();
    default:
        return;
    }
}

void ZmodemReceiver::onDataHeader(const ZmodemHeader &header)
{
    m_inData = false;
    if (!m_sink)
        return;
    // m_expect is still Nothing here, so the data of a misplaced frame is dropped while the sender
    // is asked to go back.
    if (header.position() != std::uint32_t(m_position))
        return askFrom(m_position);
    m_inData = true;
    m_expect = Expect::FileData;
}

void ZmodemReceiver::onData(QByteArrayView payload, char end)
{
    switch (m_expect) {
    case Expect::Nothing:
        return;
    case Expect::Init:
        m_expect = Expect::Nothing;
        return sendHex(ZmodemHeader::at(zmodem::ZACK, 0));
    case Expect::FileInfo:
        m_expect = Expect::Nothing;
        return onFileInfo(payload);
    case Expect::FileData:
        m_chunk.append(payload);
        // Counts bytes still waiting in m_chunk, so it can run ahead of the sink.
        m_position += payload.size();
        if (end == zmodem::ZCRCQ || end == zmodem::ZCRCW)
            sendHex(ZmodemHeader::at(zmodem::ZACK, std::uint32_t(m_position)));
        return;
    }
}

void ZmodemReceiver::onFileInfo(QByteArrayView payload)
{
    // A sender that did not hear our answer repeats its ZFILE: the open offer stays, a started file resumes.
    if (m_offer)
        return;
    if (m_sink)
        return askFrom(m_position);
    // Stored before the handler runs, because an answer given inside the handler counts only if
    // the offer is already pending.
    m_offer = std::make_shared<ZmodemIncomingOffer>(ZmodemFileInfo::parse(payload), weak_from_this());
    m_offers(m_offer);
}

void ZmodemReceiver::onBadFrame()
{
    if (!m_inData)
        return;
    // Clearing the flag limits this to one request per break; further bad frames stay quiet until
    // a fitting ZDATA arrives.
    m_inData = false;
    askFrom(m_position);
}

void ZmodemReceiver::afterFeed()
{
    flush();
}

void ZmodemReceiver::onEnd()
{
    m_offer.reset();
    // A sink dropped without finish() discards the partial file.
    m_sink.reset();
    m_chunk.clear();
}

void ZmodemReceiver::sendInit()
{
    sendHex(ZmodemHeader::withFlags(zmodem::ZRINIT, zmodem::kCanFullDuplex | zmodem::kCanOverlapIo | zmodem::kCanCrc32));
}

void ZmodemReceiver::askFrom(qint64 position)
{
    sendHex(ZmodemHeader::at(zmodem::ZRPOS, std::uint32_t(position)));
}

void ZmodemReceiver::finishFile()
{
    m_inData = false;
    // The last bytes may have come in the same feed as the ZEOF and still sit in m_chunk.
    if (!flush())
        return;
    const Status finished = m_sink->finish();
    m_sink.reset();
    if (!finished)
        return cancel();
    sendInit();
}

bool ZmodemReceiver::flush()
{
    if (m_chunk.isEmpty() || !m_sink)
        return true;
    const Status written = m_sink->write(m_chunk);
    // Keeps the buffer's capacity for the next feed, unlike clear().
    m_chunk.resize(0);
    if (written)
        return true;
    cancel();
    return false;
}
