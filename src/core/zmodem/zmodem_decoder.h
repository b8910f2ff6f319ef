#pragma once

#include "zmodem_header.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// Turns the bytes of a ZMODEM peer into headers and data subpackets, across any cut of the stream. It
// hunts for a header, checks its CRC, and after a header that carries data (ZFILE, ZDATA, ZSINIT,
// ZCOMMAND, ZSTDERR) reads subpackets until one ends the frame. Raw XON and XOFF are line noise and
// skipped; five CANs in a row cancel. Whatever fails its check is reported and the hunt starts again.
class ZmodemDecoder
{
public:
    // Longer than any subpacket a sender writes (8 KiB at most); a longer one is broken.
    static constexpr qsizetype kMaxSubpacket = 16384;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void onHeader(const ZmodemHeader &header) = 0;
        // The payload is only valid during the call.
        virtual void onData(QByteArrayView payload, char end) = 0;
        // A header or subpacket failed its CRC or its form.
        virtual void onBadFrame() = 0;
        virtual void onCancel() = 0;
    };

    explicit ZmodemDecoder(Listener &listener);

    // Decodes until the bytes are used up or a listener call stopped the decoder; answers how many
    // bytes it used.
    qsizetype feed(QByteArrayView bytes);
    // Called by the listener: the byte being decoded is the last this decoder takes.
    void stop() { m_stopped = true; }

private:
    enum class State { Hunt, Pad, Format, Hex, HexTrail, Binary, Data, DataCrc };

    qsizetype plainRun(QByteArrayView bytes, qsizetype from);
    void step(char byte);
    void stepHex(char byte);
    void stepHexTrail(char byte);
    // Undoes ZDLE escapes; answers whether an unescaped byte is ready in `out`.
    bool unescape(char byte, char &out);
    void stepBinary(char byte);
    void stepData(char byte);
    void stepDataCrc(char byte);
    void headerDone(const ZmodemHeader &header);
    void bad();

    Listener &m_listener;
    State m_state = State::Hunt;
    bool m_stopped = false;
    bool m_escape = false;
    int m_cancelRun = 0;
    char m_format = 0;
    bool m_dataCrc32 = false;
    char m_end = 0;
    int m_count = 0;
    std::array<std::uint8_t, 9> m_raw{};
    QByteArray m_payload;
};
