/*
 * Passes an answer to the receiver only while that lives, has not ended and holds this very offer
 * as pending; the receiver drops the offer on the first answer, so a second does nothing.
 */
#include "zmodem_incoming_offer.h"

#include "zmodem_receiver.h"

ZmodemIncomingOffer::ZmodemIncomingOffer(ZmodemFileInfo info, std::weak_ptr<ZmodemReceiver> receiver)
    : m_info(std::move(info)), m_receiver(std::move(receiver))
{
}

bool ZmodemIncomingOffer::isOpen() const
{
    const std::shared_ptr<ZmodemReceiver> receiver = m_receiver.lock();
    return receiver && !receiver->isOver() && receiver->isPending(this);
}

void ZmodemIncomingOffer::accept(qint64 offset, std::unique_ptr<ZmodemFileSink> sink)
{
    if (isOpen())
        m_receiver.lock()->accept(offset, std::move(sink));
}

void ZmodemIncomingOffer::skip()
{
    if (isOpen())
        m_receiver.lock()->skip();
}
