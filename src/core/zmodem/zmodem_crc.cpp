#include "zmodem_crc.h"

#include <zlib.h>

#include <array>

namespace {

// zlib has no CRC-16, and Qt's qChecksum only computes the reflected variants; the table is derived
// from the polynomial when compiling.
constexpr std::array<std::uint16_t, 256> crc16Table()
{
    std::array<std::uint16_t, 256> table{};
    for (int index = 0; index < 256; ++index) {
        std::uint16_t value = std::uint16_t(index << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? std::uint16_t((value << 1) ^ 0x1021) : std::uint16_t(value << 1);
        table[std::size_t(index)] = value;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrc16Table = crc16Table();

} // namespace

std::uint16_t ZmodemCrc::crc16(QByteArrayView bytes, std::uint16_t crc)
{
    for (const char byte : bytes)
        crc = std::uint16_t((crc << 8) ^ kCrc16Table[((crc >> 8) ^ std::uint8_t(byte)) & 0xff]);
    return crc;
}

std::uint32_t ZmodemCrc::crc32(QByteArrayView bytes, std::uint32_t crc)
{
    return std::uint32_t(::crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.data()), std::size_t(bytes.size())));
}
