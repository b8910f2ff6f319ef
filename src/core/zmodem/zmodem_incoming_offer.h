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
    bool isOpen() const;
    // The file's bytes from offset on go to the sink.
    void accept(qint64 offset, std::unique_ptr<ZmodemFileSink> sink);
    void skip();

private:
    ZmodemFileInfo m_info;
    std::weak_ptr<ZmodemReceiver> m_receiver;
};
