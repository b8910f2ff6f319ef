#pragma once

#include "zmodem_start_detector.h"
#include "zmodem_transfer.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class ZmodemFileRequest;
class ZmodemIncomingOffer;

// Sits between a shell and its terminal. Outside a transfer, output goes to the terminal and typed bytes to
// the shell, unchanged; the start header of a transfer turns the output over to a receiver or a sender until
// the transfer ends. During it typed bytes are dropped, but Ctrl+C cancels. The handlers are called from the
// event loop, never from inside the engine's own work, so a picker they open may run a loop of its own.
class ZmodemEngine : public QObject
{
    Q_OBJECT

public:
    using Bytes = std::function<void(QByteArrayView bytes)>;
    using OfferHandler = std::function<void(std::shared_ptr<ZmodemIncomingOffer> offer)>;
    using RequestHandler = std::function<void(std::shared_ptr<ZmodemFileRequest> request)>;

    // A peer silent this long while the transfer waits on it has gone.
    static constexpr int kPeerTimeoutMs = 30000;
    // After a cancel from here, the peer's output is dropped until it is silent this long.
    static constexpr int kQuietMs = 300;

    ZmodemEngine(Bytes toTerminal, Bytes toShell, OfferHandler offers, RequestHandler requests);
    ~ZmodemEngine() override;

    void fromShell(QByteArrayView chunk);
    void fromUser(QByteArrayView bytes);
    bool isTransferring() const { return m_transfer != nullptr; }

private:
    void cancel();
    void begin(const ZmodemHeader &header);
    // Drops what belongs to the tail of the ended transfer; answers the bytes after it.
    QByteArrayView dropTail(QByteArrayView bytes);
    void endTransfer();
    void onPeerTimeout();

    Bytes m_toTerminal;
    Bytes m_toShell;
    OfferHandler m_offers;
    RequestHandler m_requests;
    ZmodemStartDetector m_detector;
    std::shared_ptr<ZmodemTransfer> m_transfer;
    ZmodemTransfer::Tail m_tail = ZmodemTransfer::Tail::None;
    int m_tailCount = 0;
    QTimer m_peerTimer;
    QTimer m_quietTimer;
};
