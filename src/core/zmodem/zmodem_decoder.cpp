/*
 * Parses a ZMODEM byte stream with a state machine that keeps its whole position in members, so a
 * header or subpacket may be split between calls at any byte. A header is collected in m_raw and
 * checked, and its type decides whether subpackets follow or the hunt resumes. Payload gathers in
 * m_payload, in whole runs where no byte needs attention and otherwise byte by byte through
 * step(). A stop, whether from the listener or from a cancel run, is final: later calls to feed()
 * use no bytes.
 */
#include "zmodem_decoder.h"

#include "zmodem_crc.h"
#include "zmodem_protocol.h"

namespace {

constexpr int kHeaderBytes = 5;
// Five header bytes and a two-byte CRC at two digits each make 14.
constexpr int kHexDigits = 2 * (kHeaderBytes + 2);

// Has to cover the raw bytes that unescape() does not pass on as they stand; one left out would be
// copied into the payload by plainRun().
constexpr std::array<bool, 256> specialTable()
{
    std::array<bool, 256> table{};
    for (const int byte : {int(zmodem::kDle), 0x11, 0x13, 0x91, 0x93})
        table[std::size_t(byte)] = true;
    return table;
}

// Bytes that leave the plain run of a subpacket: ZDLE and the flow-control characters.
constexpr std::array<bool, 256> kSpecial = specialTable();

// The high bit is ignored, so 0x91 and 0x93 count as XON and XOFF too.
bool isFlowControl(char byte)
{
    const int low = std::uint8_t(byte) & 0x7f;
    return low == 0x11 || low == 0x13;
}

bool carriesData(std::uint8_t type)
{
    return type == zmodem::ZSINIT || type == zmodem::ZFILE || type == zmodem::ZDATA || type == zmodem::ZCOMMAND ||
           type == zmodem::ZSTDERR;
}

bool isEnd(char byte)
{
    return byte == zmodem::ZCRCE || byte == zmodem::ZCRCG || byte == zmodem::ZCRCQ || byte == zmodem::ZCRCW;
}

QByteArrayView view(const std::array<std::uint8_t, 9> &raw, int from, int count)
{
    return QByteArrayView(reinterpret_cast<const char *>(raw.data()) + from, count);
}

std::uint32_t littleEndian(const std::array<std::uint8_t, 9> &raw, int from)
{
    return std::uint32_t(raw[from]) | std::uint32_t(raw[from + 1]) << 8 | std::uint32_t(raw[from + 2]) << 16 |
           std::uint32_t(raw[from + 3]) << 24;
}

// The two CRCs travel in opposite byte orders: a CRC-16 of 0x1234 arrives as 12 34, a CRC-32 of
// 0x12345678 as 78 56 34 12.
bool crcMatches(const std::array<std::uint8_t, 9> &raw, QByteArrayView covered, bool crc32, int at)
{
    if (crc32)
        return ZmodemCrc::crc32(covered) == littleEndian(raw, at);
    return ZmodemCrc::crc16(covered) == (std::uint16_t(raw[at]) << 8 | raw[at + 1]);
}

ZmodemHeader headerOf(const std::array<std::uint8_t, 9> &raw)
{
    return {raw[0], {raw[1], raw[2], raw[3], raw[4]}};
}

} // namespace

ZmodemDecoder::ZmodemDecoder(Listener &listener) : m_listener(listener)
{
    m_payload.reserve(kMaxSubpacket);
}

qsizetype ZmodemDecoder::feed(QByteArrayView bytes)
{
    qsizetype index = 0;
    while (index < bytes.size() && !m_stopped) {
        // Runs are taken only outside an escape, since the byte after a ZDLE needs decoding even
        // when it looks ordinary. plainRun() leaves the Data state when the payload overflows, and
        // the next byte then has to be judged afresh.
        if (m_state == State::Data && !m_escape) {
            index = plainRun(bytes, index);
            if (index == bytes.size() || m_state != State::Data)
                continue;
        }
        step(bytes[index++]);
    }
    return index;
}

qsizetype ZmodemDecoder::plainRun(QByteArrayView bytes, qsizetype from)
{
    qsizetype end = from;
    while (end < bytes.size() && !kSpecial[std::uint8_t(bytes[end])])
        ++end;
    if (end == from)
        return from;
    m_cancelRun = 0;
    // An overlong run counts as used and is dropped with the payload gathered so far: with 16000
    // bytes held, a run of 400 would make 16400, above 16384.
    if (m_payload.size() + (end - from) > kMaxSubpacket) {
        bad();
        return end;
    }
    m_payload.append(bytes.sliced(from, end - from));
    return end;
}

void ZmodemDecoder::step(char byte)
{
    // ZDLE and CAN are the same byte, so the run is counted on raw bytes in every state, before
    // any decoding. A valid escape does not have ZDLE as its second byte, so proper data cannot
    // build up a run.
    m_cancelRun = byte == zmodem::kDle ? m_cancelRun + 1 : 0;
    if (m_cancelRun >= zmodem::kCancelRun) {
        m_listener.onCancel();
        m_stopped = true;
        return;
    }
    switch (m_state) {
    case State::Hunt:
        if (byte == zmodem::kPad)
            m_state = State::Pad;
        return;
    case State::Pad:
        // Any number of pads may precede the ZDLE, so the single pad of a binary header and the
        // two of a hex header both lead to Format.
        if (byte == zmodem::kDle)
            m_state = State::Format;
        else if (byte != zmodem::kPad)
            m_state = State::Hunt;
        return;
    case State::Format:
        m_format = byte;
        m_count = 0;
        m_escape = false;
        // Another ZDLE keeps waiting for the format letter; other unknown bytes restart the hunt.
        if (byte == zmodem::kHex || byte == zmodem::kBinary16 || byte == zmodem::kBinary32)
            m_state = byte == zmodem::kHex ? State::Hex : State::Binary;
        else if (byte != zmodem::kDle)
            m_state = State::Hunt;
        return;
    case State::Hex:
        return stepHex(byte);
    case State::HexTrail:
        return stepHexTrail(byte);
    case State::Binary:
        return stepBinary(byte);
    case State::Data:
        return stepData(byte);
    case State::DataCrc:
        return stepDataCrc(byte);
    }
}

void ZmodemDecoder::stepHex(char byte)
{
    const int value = zmodem::hexValue(byte);
    if (value < 0)
        return bad();
    // The first digit of a pair is stored alone and the second shifts it up: "1" leaves 0x01, then
    // "8" makes 0x18.
    const int at = m_count / 2;
    m_raw[std::size_t(at)] = std::uint8_t(m_count % 2 ? (m_raw[std::size_t(at)] << 4) | value : value);
    if (++m_count < kHexDigits)
        return;
    if (!crcMatches(m_raw, view(m_raw, 0, kHeaderBytes), false, kHeaderBytes))
        return bad();
    // Subpackets after a hex header use CRC-16. The count is cleared because stepHexTrail() uses
    // it next.
    m_dataCrc32 = false;
    m_count = 0;
    headerDone(headerOf(m_raw));
    if (m_state == State::Data)
        m_state = State::HexTrail;
}

// A hex header ends in CR and LF; a subpacket after it starts behind them.
void ZmodemDecoder::stepHexTrail(char byte)
{
    // The high bit is masked because the line feed may come as 0x8a. A byte that does not fit
    // already belongs to the subpacket and goes on to stepData() instead of being lost.
    const bool trail = (m_count == 0 && (byte & 0x7f) == '\r') || (m_count == 1 && (byte & 0x7f) == '\n');
    if (trail && ++m_count < 2)
        return;
    m_state = State::Data;
    if (!trail)
        stepData(byte);
}

bool ZmodemDecoder::unescape(char byte, char &out)
{
    if (!m_escape) {
        if (byte == zmodem::kDle) {
            m_escape = true;
            return false;
        }
        if (isFlowControl(byte))
            return false;
        out = byte;
        return true;
    }
    // A repeated ZDLE or a flow-control byte leaves the escape pending for the next byte.
    if (byte == zmodem::kDle || isFlowControl(byte))
        return false;
    m_escape = false;
    if (byte == zmodem::kRub0 || byte == zmodem::kRub1) {
        out = byte == zmodem::kRub0 ? char(0x7f) : char(0xff);
        return true;
    }
    // XOR with 0x40 gives an escaped control character bit 6 set and bit 5 clear: 0x58 decodes to
    // 0x18, while 0x20 is refused.
    if ((byte & 0x60) != 0x40) {
        bad();
        return false;
    }
    out = char(byte ^ 0x40);
    return true;
}

void ZmodemDecoder::stepBinary(char byte)
{
    // End codes close subpackets, so one inside a header breaks it.
    if (m_escape && isEnd(byte))
        return bad();
    char value;
    if (!unescape(byte, value))
        return;
    // At most nine bytes land here, the size of m_raw: five of header and four of CRC-32.
    m_raw[std::size_t(m_count++)] = std::uint8_t(value);
    const bool crc32 = m_format == zmodem::kBinary32;
    if (m_count < kHeaderBytes + (crc32 ? 4 : 2))
        return;
    if (!crcMatches(m_raw, view(m_raw, 0, kHeaderBytes), crc32, kHeaderBytes))
        return bad();
    m_dataCrc32 = crc32;
    headerDone(headerOf(m_raw));
}

// Sets the next state before the listener hears the header. Resizing to zero keeps the reserved
// capacity.
void ZmodemDecoder::headerDone(const ZmodemHeader &header)
{
    m_payload.resize(0);
    m_escape = false;
    m_state = carriesData(header.type) ? State::Data : State::Hunt;
    m_listener.onHeader(header);
}

void ZmodemDecoder::stepData(char byte)
{
    // Only an escaped end code closes the payload; the same letter unescaped is data. The escape
    // is cleared because the CRC bytes carry escapes of their own.
    if (m_escape && isEnd(byte)) {
        m_escape = false;
        m_end = byte;
        m_count = 0;
        m_state = State::DataCrc;
        return;
    }
    char value;
    if (!unescape(byte, value))
        return;
    // Bytes that come this way have not passed the limit in plainRun(), so it is tested here too.
    if (m_payload.size() >= kMaxSubpacket)
        return bad();
    m_payload.append(value);
}

void ZmodemDecoder::stepDataCrc(char byte)
{
    char value;
    if (!unescape(byte, value))
        return;
    m_raw[std::size_t(m_count++)] = std::uint8_t(value);
    if (m_count < (m_dataCrc32 ? 4 : 2))
        return;
    // The CRC covers the payload and then the end code, with the first result fed in as the start
    // value of the second.
    const bool ok = m_dataCrc32 ? ZmodemCrc::crc32(QByteArrayView(&m_end, 1), ZmodemCrc::crc32(m_payload)) ==
                                      littleEndian(m_raw, 0)
                                : ZmodemCrc::crc16(QByteArrayView(&m_end, 1), ZmodemCrc::crc16(m_payload)) ==
                                      (std::uint16_t(m_raw[0]) << 8 | m_raw[1]);
    if (!ok)
        return bad();
    // After ZCRCG and ZCRCQ another subpacket follows directly, without a new header.
    const bool frameEnds = m_end == zmodem::ZCRCE || m_end == zmodem::ZCRCW;
    m_state = frameEnds ? State::Hunt : State::Data;
    // The listener gets a view into m_payload, so the buffer is emptied only after the call.
    m_listener.onData(m_payload, m_end);
    m_payload.resize(0);
}

void ZmodemDecoder::bad()
{
    m_state = State::Hunt;
    m_escape = false;
    m_payload.resize(0);
    m_listener.onBadFrame();
}
