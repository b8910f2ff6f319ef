/*
 * Feeds the peer's bytes to the decoder, which calls back into this object. A local cancel, a lost
 * peer and the peer's own cancel all finish in end, which acts only once.
 */
#include "zmodem_transfer.h"

ZmodemTransfer::ZmodemTransfer(Send toPeer) : m_decoder(*this), m_toPeer(std::move(toPeer))
{
}

qsizetype ZmodemTransfer::feed(QByteArrayView bytes)
{
    const qsizetype used = m_decoder.feed(bytes);
    if (!m_over)
        afterFeed();
    return used;
}

void ZmodemTransfer::cancel()
{
    if (m_over)
        return;
    // The abort sequence goes out before end, because send drops everything once the transfer is
    // over.
    send(ZmodemEncoder::abortSequence());
    end(Tail::Quiet);
}

void ZmodemTransfer::abandon()
{
    end(Tail::None);
}

void ZmodemTransfer::sendHex(const ZmodemHeader &header)
{
    QByteArray out;
    m_encoder.hexHeader(out, header);
    send(out);
}

void ZmodemTransfer::send(QByteArrayView bytes)
{
    if (!m_over)
        m_toPeer(bytes);
}

void ZmodemTransfer::end(Tail tail)
{
    if (m_over)
        return;
    m_over = true;
    m_tail = tail;
    m_decoder.stop();
    onEnd();
}

void ZmodemTransfer::onCancel()
{
    end(Tail::CancelMarks);
}
