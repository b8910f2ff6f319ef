#pragma once

#include <QByteArrayView>

#include <cstdint>

// The two checksums of ZMODEM: CRC-16/XMODEM (polynomial 0x1021, no reflection, start 0) on hex and
// 16-bit binary headers and subpackets, and the IEEE CRC-32 (zlib's) on 32-bit ones.
class ZmodemCrc
{
public:
    static std::uint16_t crc16(QByteArrayView bytes, std::uint16_t crc = 0);
    static std::uint32_t crc32(QByteArrayView bytes, std::uint32_t crc = 0);
};
