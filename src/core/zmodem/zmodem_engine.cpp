/*
 * Routes shell output to one of three places: a running transfer, the tail left by the last one,
 * or the start detector, which is given the way to the terminal. One chunk may pass through all of
 * them, since each stage hands back the bytes it did not use. A transfer lives in m_transfer from
 * begin() to endTransfer(), and its end sets m_tail, which says what leftover output to swallow.
 * One timer watches for a peer that has gone silent, the other ends the quiet period after a
 * transfer.
 */
#include "zmodem_engine.h"

#include "zmodem_protocol.h"
#include "zmodem_receiver.h"
#include "zmodem_sender.h"

namespace {

constexpr char kInterrupt = 0x03;
constexpr char kBackspace = 0x08;
constexpr int kOverAndOutLength = 2;

bool isLineEnd(char byte)
{
    const int low = byte & 0x7f;
    return low == '\r' || low == '\n' || low == zmodem::kXon;
}

} // namespace

ZmodemEngine::ZmodemEngine(Bytes toTerminal, Bytes toShell, OfferHandler offers, RequestHandler requests)
    : m_toTerminal(std::move(toTerminal)), m_toShell(std::move(toShell)), m_offers(std::move(offers)),
      m_requests(std::move(requests))
{
    m_peerTimer.setSingleShot(true);
    m_peerTimer.setInterval(kPeerTimeoutMs);
    connect(&m_peerTimer, &QTimer::timeout, this, &ZmodemEngine::onPeerTimeout);
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(kQuietMs);
    connect(&m_quietTimer, &QTimer::timeout, this, [this] { m_tail = ZmodemTransfer::Tail::None; });
}

ZmodemEngine::~ZmodemEngine() = default;

void ZmodemEngine::fromShell(QByteArrayView chunk)
{
    // Owns the bytes that the detector hands back; rest becomes a view into it, so it has to live
    // as long as the loop.
    QByteArray carried;
    QByteArrayView rest = chunk;
    while (!rest.isEmpty()) {
        if (m_transfer) {
            // Any output from the peer restarts the timeout. This comes before feed(), because a
            // transfer that ends there has its timer stopped by endTransfer().
            m_peerTimer.start();
            rest = rest.sliced(m_transfer->feed(rest));
            if (m_transfer->isOver())
                endTransfer();
            continue;
        }
        if (m_tail != ZmodemTransfer::Tail::None) {
            rest = dropTail(rest);
            continue;
        }
        std::optional<ZmodemStartDetector::Start> start = m_detector.scan(rest, m_toTerminal);
        if (!start)
            return;
        carried = std::move(start->rest);
        rest = carried;
        begin(start->header);
    }
}

void ZmodemEngine::fromUser(QByteArrayView bytes)
{
    if (!m_transfer)
        return m_toShell(bytes);
    // One 0x03 anywhere in the chunk cancels, and the other bytes in it are dropped as well.
    if (bytes.contains(kInterrupt))
        cancel();
}

void ZmodemEngine::cancel()
{
    if (!m_transfer)
        return;
    m_transfer->cancel();
    endTransfer();
}

void ZmodemEngine::begin(const ZmodemHeader &header)
{
    // Handlers run from the event loop; the engine's context drops calls that would outlive it.
    const auto toPeer = [this](QByteArrayView bytes) { m_toShell(bytes); };
    // ZRQINIT means the peer wants to send, so this side receives; any other start header makes
    // this side the sender. The queued calls hold the offer or request by shared pointer, which
    // keeps it alive until they run.
    if (header.type == zmodem::ZRQINIT) {
        auto receiver = std::make_shared<ZmodemReceiver>(toPeer, [this](std::shared_ptr<ZmodemIncomingOffer> offer) {
            QMetaObject::invokeMethod(this, [this, offer] { m_offers(offer); }, Qt::QueuedConnection);
        });
        // Set before start(), so that isTransferring() is already true when the first bytes go
        // out.
        m_transfer = receiver;
        receiver->start();
    } else {
        auto sender = std::make_shared<ZmodemSender>(toPeer, [this](std::shared_ptr<ZmodemFileRequest> request) {
            QMetaObject::invokeMethod(this, [this, request] { m_requests(request); }, Qt::QueuedConnection);
        });
        m_transfer = sender;
        sender->start(header);
    }
    m_peerTimer.start();
}

QByteArrayView ZmodemEngine::dropTail(QByteArrayView bytes)
{
    using Tail = ZmodemTransfer::Tail;
    // Each chunk is dropped whole and pushes the end of the quiet period back.
    if (m_tail == Tail::Quiet) {
        m_quietTimer.start();
        return {};
    }
    qsizetype used = 0;
    // Takes at most two "O", and m_tailCount remembers them between chunks: after CR LF "O", a
    // next chunk of "O$" leaves "$" for the terminal.
    if (m_tail == Tail::OverAndOut) {
        // The sender's ZFIN header ends in CR and LF before its "OO".
        while (used < bytes.size() && m_tailCount < kOverAndOutLength && (bytes[used] == 'O' || isLineEnd(bytes[used]))) {
            m_tailCount += bytes[used] == 'O';
            ++used;
        }
    } else {
        while (used < bytes.size() && (bytes[used] == zmodem::kDle || bytes[used] == kBackspace))
            ++used;
    }
    // The first byte that does not belong ends the tail, even if no "OO" came. A chunk used up
    // before that leaves the tail open for the next one.
    if (used < bytes.size() || m_tailCount == kOverAndOutLength)
        m_tail = Tail::None;
    return bytes.sliced(used);
}

void ZmodemEngine::endTransfer()
{
    // The tail has to be read before the transfer is released.
    m_tail = m_transfer->tail();
    m_tailCount = 0;
    m_transfer.reset();
    m_peerTimer.stop();
    // Started here too, because the peer may send nothing more; otherwise the next output, however
    // late, would still be dropped.
    if (m_tail == ZmodemTransfer::Tail::Quiet)
        m_quietTimer.start();
}

void ZmodemEngine::onPeerTimeout()
{
    if (!m_transfer)
        return;
    // While the user is deciding, the peer's silence is no sign that it has gone, so the wait
    // starts over.
    if (m_transfer->waitsOnUser())
        return m_peerTimer.start();
    m_transfer->abandon();
    endTransfer();
}
