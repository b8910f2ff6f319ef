/*
 * Packs a position lowest byte first and flags from the last byte backwards: position 0x01020304
 * becomes the bytes 04 03 02 01.
 */
#include "zmodem_header.h"

ZmodemHeader ZmodemHeader::at(std::uint8_t type, std::uint32_t position)
{
    return {type,
            {std::uint8_t(position), std::uint8_t(position >> 8), std::uint8_t(position >> 16),
             std::uint8_t(position >> 24)}};
}

ZmodemHeader ZmodemHeader::withFlags(std::uint8_t type, std::uint8_t zf0, std::uint8_t zf1)
{
    return {type, {0, 0, zf1, zf0}};
}

std::uint32_t ZmodemHeader::position() const
{
    return std::uint32_t(args[0]) | std::uint32_t(args[1]) << 8 | std::uint32_t(args[2]) << 16 |
           std::uint32_t(args[3]) << 24;
}
