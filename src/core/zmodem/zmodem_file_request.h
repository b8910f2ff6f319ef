#pragma once

#include "zmodem_outgoing_offer.h"

#include <QList>

#include <memory>

class ZmodemSender;

// A receiver's wait for the files to send. Answered once; an empty list ends the transfer without a file.
// An answer after the transfer ended does nothing.
class ZmodemFileRequest
{
public:
    explicit ZmodemFileRequest(std::weak_ptr<ZmodemSender> sender);

    bool isOpen() const;
    void answer(QList<ZmodemOutgoingOffer> offers);

private:
    std::weak_ptr<ZmodemSender> m_sender;
};
