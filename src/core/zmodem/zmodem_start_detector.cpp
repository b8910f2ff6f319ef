/*
 * Searches output chunk by chunk for a hex start header. Each ZDLE is tried as a header: a false
 * one is skipped, a cut one is held until the next call, and a whole one ends the scan with the
 * bytes that follow it.
 */
#include "zmodem_start_detector.h"

#include "zmodem_crc.h"
#include "zmodem_protocol.h"

#include <array>
#include <utility>

namespace {

// ZDLE, "B" and fourteen hex digits: type, four arguments, CRC-16.
constexpr qsizetype kHeaderLength = 16;
constexpr qsizetype kMaxPads = 2;

} // namespace

std::optional<ZmodemStartDetector::Start> ZmodemStartDetector::scan(QByteArrayView chunk, const Pass &pass)
{
    QByteArray joined;
    QByteArrayView data = chunk;
    if (!m_held.isEmpty()) {
        // Taking the held bytes also clears them, so a header that proves false is passed on once
        // with the rest.
        joined = std::exchange(m_held, {});
        joined.append(chunk);
        data = joined;
    }
    for (qsizetype at = data.indexOf(zmodem::kDle); at >= 0; at = data.indexOf(zmodem::kDle, at + 1)) {
        ZmodemHeader header;
        const Candidate candidate = check(data.sliced(at), header);
        if (candidate == Candidate::No)
            continue;
        const qsizetype start = at - padsBefore(data, at);
        if (candidate == Candidate::Partial) {
            pass(data.first(start));
            // A copy is needed, because the view points into the chunk or into the local joined
            // buffer.
            m_held = data.sliced(start).toByteArray();
            return std::nullopt;
        }
        pass(data.first(start));
        return Start{header, data.sliced(at + kHeaderLength).toByteArray()};
    }
    pass(data);
    return std::nullopt;
}

ZmodemStartDetector::Candidate ZmodemStartDetector::check(QByteArrayView from, ZmodemHeader &header)
{
    if (from.size() >= 2 && from[1] != zmodem::kHex)
        return Candidate::No;
    std::array<std::uint8_t, 7> bytes{};
    for (qsizetype index = 2; index < std::min(from.size(), kHeaderLength); ++index) {
        const int value = zmodem::hexValue(from[index]);
        if (value < 0)
            return Candidate::No;
        // Two digits fill one byte, the first as its high half: indexes 2 and 3 give byte 0, 14
        // and 15 give byte 6. Digits 1 and 8 make 0x18.
        const std::size_t at = std::size_t(index - 2) / 2;
        bytes[at] = std::uint8_t(bytes[at] << 4 | value);
    }
    // Only the two start frames count, and their type is the first byte.
    if (from.size() >= 4 && bytes[0] != zmodem::ZRQINIT && bytes[0] != zmodem::ZRINIT)
        return Candidate::No;
    if (from.size() < kHeaderLength)
        return Candidate::Partial;
    const QByteArrayView covered(reinterpret_cast<const char *>(bytes.data()), 5);
    // The CRC comes high byte first: 0x12 and 0x34 are compared as 0x1234.
    if (ZmodemCrc::crc16(covered) != (std::uint16_t(bytes[5]) << 8 | bytes[6]))
        return Candidate::No;
    header = {bytes[0], {bytes[1], bytes[2], bytes[3], bytes[4]}};
    return Candidate::Whole;
}

qsizetype ZmodemStartDetector::padsBefore(QByteArrayView data, qsizetype at)
{
    qsizetype pads = 0;
    // The second condition keeps the index from going below the start of the data.
    while (pads < kMaxPads && at - pads > 0 && data[at - pads - 1] == zmodem::kPad)
        ++pads;
    return pads;
}
