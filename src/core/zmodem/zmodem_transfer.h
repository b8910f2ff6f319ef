#pragma once

#include "zmodem_decoder.h"
#include "zmodem_encoder.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// One ZMODEM transfer in either direction, from the peer's start header to its end. It reads the peer's
// bytes until it is over and writes its answers to the peer.
class ZmodemTransfer : protected ZmodemDecoder::Listener
{
public:
    // What may still follow the transfer in the peer's output and is not for the terminal.
    enum class Tail {
        None,
        // The end of a sender's ZFIN header and up to two "O": the sender said goodbye.
        OverAndOut,
        // The rest of a cancel: more CANs and backspaces.
        CancelMarks,
        // Whatever the peer still sends after a cancel from here, until it falls silent.
        Quiet,
    };
    using Send = std::function<void(QByteArrayView bytes)>;

    explicit ZmodemTransfer(Send toPeer);
    ~ZmodemTransfer() override = default;

    // Takes the peer's bytes; answers how many it used, fewer than given only once it is over.
    qsizetype feed(QByteArrayView bytes);
    // Stops the transfer from this side; the peer gets the abort sequence.
    void cancel();
    // Ends it without a word to the peer, which has gone.
    void abandon();

    bool isOver() const { return m_over; }
    Tail tail() const { return m_tail; }
    // While true, the transfer waits on the user (a picker), not on the peer.
    virtual bool waitsOnUser() const = 0;

protected:
    void sendHex(const ZmodemHeader &header);
    void send(QByteArrayView bytes);
    void end(Tail tail);
    // Called once, when the transfer ends for any reason.
    virtual void onEnd() {}
    // Called after each feed, with the decoder's events of those bytes handled.
    virtual void afterFeed() {}
    void onCancel() override;

    ZmodemEncoder m_encoder;
    ZmodemDecoder m_decoder;

private:
    Send m_toPeer;
    bool m_over = false;
    Tail m_tail = Tail::None;
};
