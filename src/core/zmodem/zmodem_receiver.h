#pragma once

#include "zmodem_file_sink.h"
#include "zmodem_transfer.h"

#include <QByteArray>

#include <functional>
#include <memory>

class ZmodemIncomingOffer;

// Our side of a transfer whose peer sends: it answers the sender's ZRQINIT with its abilities, hands each
// offered file to the application and writes the accepted bytes into the file's sink, in one piece per feed.
class ZmodemReceiver : public ZmodemTransfer, public std::enable_shared_from_this<ZmodemReceiver>
{
public:
    using OfferHandler = std::function<void(std::shared_ptr<ZmodemIncomingOffer> offer)>;

    ZmodemReceiver(Send toPeer, OfferHandler offers);

    // Answers the sender's first header.
    void start();
    bool waitsOnUser() const override { return m_offer != nullptr; }

private:
    friend class ZmodemIncomingOffer;
    // What the data subpackets after the latest header are.
    enum class Expect { Nothing, Init, FileInfo, FileData };

    bool isPending(const ZmodemIncomingOffer *offer) const { return offer == m_offer.get(); }
    void accept(qint64 offset, std::unique_ptr<ZmodemFileSink> sink);
    void skip();

    void onHeader(const ZmodemHeader &header) override;
    void onData(QByteArrayView payload, char end) override;
    void onBadFrame() override;
    void afterFeed() override;
    void onEnd() override;

    void sendInit();
    void askFrom(qint64 position);
    void onDataHeader(const ZmodemHeader &header);
    void onFileInfo(QByteArrayView payload);
    void finishFile();
    bool flush();

    OfferHandler m_offers;
    Expect m_expect = Expect::Nothing;
    std::shared_ptr<ZmodemIncomingOffer> m_offer;
    std::unique_ptr<ZmodemFileSink> m_sink;
    qint64 m_position = 0;
    // The subpackets of the current ZDATA frame belong at m_position.
    bool m_inData = false;
    QByteArray m_chunk;
};
