/*
 * Forwards the answer only while the sender lives, has not ended and still asks; the weak pointer
 * does not keep a finished transfer alive.
 */
#include "zmodem_file_request.h"

#include "zmodem_sender.h"

ZmodemFileRequest::ZmodemFileRequest(std::weak_ptr<ZmodemSender> sender) : m_sender(std::move(sender))
{
}

bool ZmodemFileRequest::isOpen() const
{
    const std::shared_ptr<ZmodemSender> sender = m_sender.lock();
    return sender && !sender->isOver() && sender->isAsking();
}

void ZmodemFileRequest::answer(QList<ZmodemOutgoingOffer> offers)
{
    if (isOpen())
        m_sender.lock()->answer(std::move(offers));
}
