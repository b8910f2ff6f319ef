#pragma once

#include "zmodem_file_info.h"
#include "zmodem_file_sink.h"

#include <memory>

class ZmodemReceiver;

// A file the peer offers. It stays open until it is answered once, by accept or skip, or until its transfer
// ends; an answer after that does nothing.
class ZmodemIncomingOffer
{
public:
    ZmodemIncomingOffer(ZmodemFileInfo info, std::weak_ptr<ZmodemReceiver> receiver);

    const ZmodemFileInfo &info() const { return m_info; }
    // Whether the offer belongs to the batch (one run of a receiver).
    bool sameBatch(const std::weak_ptr<ZmodemReceiver> &receiver) const
    {
        return !m_receiver.owner_before(receiver) && !receiver.owner_before(m_receiver);
    }
    const std::weak_ptr<ZmodemReceiver> &batch() const { return m_receiver; }
    bool isOpen() const;
    // The file's bytes from offset on go to the sink.
    void accept(qint64 offset, std::unique_ptr<ZmodemFileSink> sink);
    void skip();

private:
    ZmodemFileInfo m_info;
    std::weak_ptr<ZmodemReceiver> m_receiver;
};
