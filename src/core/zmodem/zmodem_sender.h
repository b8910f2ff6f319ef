#pragma once

#include "zmodem_outgoing_offer.h"
#include "zmodem_transfer.h"

#include <QList>

#include <functional>
#include <memory>

class ZmodemFileRequest;

// Our side of a transfer whose peer receives: it asks the application for the files once, offers them one
// after another and streams each accepted file from the receiver's offset. No more than a window of bytes
// is ever unacknowledged, so a receiver that goes away leaves little behind on its terminal.
class ZmodemSender : public ZmodemTransfer, public std::enable_shared_from_this<ZmodemSender>
{
public:
    static constexpr qsizetype kSubpacket = 1024;
    static constexpr qsizetype kReadSize = 32 * 1024;
    static constexpr qint64 kWindow = 256 * 1024;

    using RequestHandler = std::function<void(std::shared_ptr<ZmodemFileRequest> request)>;

    ZmodemSender(Send toPeer, RequestHandler requests);

    // Takes the receiver's abilities from its ZRINIT and asks for the files.
    void start(const ZmodemHeader &init);
    bool waitsOnUser() const override { return m_state == State::Asking; }

private:
    friend class ZmodemFileRequest;
    enum class State { Asking, Offering, Streaming, Ending, Closing };

    bool isAsking() const { return m_state == State::Asking; }
    void answer(QList<ZmodemOutgoingOffer> offers);

    void onHeader(const ZmodemHeader &header) override;
    void onData(QByteArrayView, char) override {}
    void onBadFrame() override {}
    void onEnd() override;

    void offerNext();
    void sendFileHeader();
    void skipFile();
    void startData(qint64 offset);
    void pump();
    void sendBinary(const ZmodemHeader &header);

    RequestHandler m_requests;
    State m_state = State::Asking;
    bool m_crc32 = false;
    QList<ZmodemOutgoingOffer> m_offers;
    qsizetype m_index = 0;
    std::unique_ptr<ZmodemFileSource> m_source;
    qint64 m_sent = 0;
    qint64 m_acked = 0;
};
