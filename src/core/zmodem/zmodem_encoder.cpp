/*
 * Builds outgoing ZMODEM frames by appending to the caller's buffer, which is not cleared first.
 * CRCs are computed over the plain bytes, and escaping comes afterwards, for payload and CRC
 * alike, so the peer has to undo the escapes before it checks. Binary headers and subpackets share
 * one escaping routine driven by a table built when compiling; hex headers bypass it, since their
 * digits need no escapes. The control-character setting is the only state and affects frames
 * written after it changes.
 */
#include "zmodem_encoder.h"

#include "zmodem_crc.h"
#include "zmodem_protocol.h"

#include <array>

namespace {

// More than the five CANs at which the decoder here cancels, so a few may get lost.
constexpr std::size_t kAbortLength = 8;
constexpr char kBackspace = 0x08;

enum class Escape : std::uint8_t { Never, Always, AfterAt, Control };

// Entries start as Never, the enumerator with value zero. Masking the high bit gives 0x98 the same
// class as 0x18, and 0x8d the same as CR. The order of the tests matters: the named characters are
// below 0x20 too and must not fall into Control.
constexpr std::array<Escape, 256> escapeTable()
{
    std::array<Escape, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const int low = byte & 0x7f;
        if (low == zmodem::kDle || low == 0x10 || low == 0x11 || low == 0x13)
            table[std::size_t(byte)] = Escape::Always;
        else if (low == '\r')
            table[std::size_t(byte)] = Escape::AfterAt;
        else if (low < 0x20)
            table[std::size_t(byte)] = Escape::Control;
    }
    return table;
}

constexpr std::array<Escape, 256> kEscapes = escapeTable();

void appendHex(QByteArray &out, std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out.append(kDigits[byte >> 4]);
    out.append(kDigits[byte & 0x0f]);
}

// The view points into the caller's array, which has to outlive it.
QByteArrayView headerBytes(const ZmodemHeader &header, std::array<char, 5> &bytes)
{
    bytes[0] = char(header.type);
    for (std::size_t index = 0; index < header.args.size(); ++index)
        bytes[index + 1] = char(header.args[index]);
    return QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

// Puts a CRC-32 low byte first and a CRC-16 high byte first, the orders the decoder reads. The end
// byte is counted only when withEnd is set; headers have none and pass 0.
void appendCrc(QByteArray &crcBytes, QByteArrayView covered, char end, bool crc32, bool withEnd)
{
    const QByteArrayView endByte(&end, 1);
    if (crc32) {
        std::uint32_t crc = ZmodemCrc::crc32(covered);
        if (withEnd)
            crc = ZmodemCrc::crc32(endByte, crc);
        for (int shift = 0; shift < 32; shift += 8)
            crcBytes.append(char(crc >> shift));
        return;
    }
    std::uint16_t crc = ZmodemCrc::crc16(covered);
    if (withEnd)
        crc = ZmodemCrc::crc16(endByte, crc);
    crcBytes.append(char(crc >> 8));
    crcBytes.append(char(crc));
}

} // namespace

QByteArray ZmodemEncoder::abortSequence()
{
    return QByteArray(kAbortLength, zmodem::kDle) + QByteArray(kAbortLength, kBackspace);
}

void ZmodemEncoder::hexHeader(QByteArray &out, const ZmodemHeader &header) const
{
    std::array<char, 5> bytes;
    const QByteArrayView covered = headerBytes(header, bytes);
    out.append(zmodem::kPad).append(zmodem::kPad).append(zmodem::kDle).append(zmodem::kHex);
    for (const char byte : covered)
        appendHex(out, std::uint8_t(byte));
    const std::uint16_t crc = ZmodemCrc::crc16(covered);
    appendHex(out, std::uint8_t(crc >> 8));
    appendHex(out, std::uint8_t(crc));
    // 0x8a is a line feed with the high bit set.
    out.append('\r').append(char(0x8a));
    if (header.type != zmodem::ZACK && header.type != zmodem::ZFIN)
        out.append(zmodem::kXon);
}

void ZmodemEncoder::binaryHeader(QByteArray &out, const ZmodemHeader &header, bool crc32) const
{
    std::array<char, 5> bytes;
    const QByteArrayView covered = headerBytes(header, bytes);
    // Pad, ZDLE and format letter go out raw, because the peer finds the header by them; escaping
    // starts with the type byte.
    out.append(zmodem::kPad).append(zmodem::kDle).append(crc32 ? zmodem::kBinary32 : zmodem::kBinary16);
    escaped(out, covered);
    QByteArray crc;
    appendCrc(crc, covered, 0, crc32, false);
    escaped(out, crc);
}

void ZmodemEncoder::dataSubpacket(QByteArray &out, QByteArrayView payload, char end, bool crc32) const
{
    escaped(out, payload);
    // This ZDLE marks the end code and must not be escaped itself, so it bypasses escaped().
    out.append(zmodem::kDle).append(end);
    QByteArray crc;
    appendCrc(crc, payload, end, crc32, true);
    escaped(out, crc);
}

void ZmodemEncoder::escaped(QByteArray &out, QByteArrayView bytes) const
{
    // Leaves room for about one escape in sixteen bytes; more only make the buffer grow.
    out.reserve(out.size() + bytes.size() + bytes.size() / 16 + 8);
    // The last byte already in the buffer counts as the predecessor, so a CR at the start of these
    // bytes is still escaped after an "@".
    char previous = out.isEmpty() ? 0 : out.back();
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const char byte = bytes[index];
        const Escape escape = kEscapes[std::uint8_t(byte)];
        const bool needed = escape == Escape::Always || (escape == Escape::AfterAt && (previous & 0x7f) == '@') ||
                            (escape != Escape::Never && m_escapeControls);
        previous = byte;
        if (!needed)
            continue;
        // Bytes that need no escape are copied as one run up to here. For 41 18 42 that writes 41,
        // then ZDLE 58, and the last 42 after the loop.
        out.append(bytes.sliced(runStart, index - runStart));
        out.append(zmodem::kDle).append(char(byte ^ 0x40));
        runStart = index + 1;
    }
    out.append(bytes.sliced(runStart));
}
