#pragma once

#include <array>
#include <cstdint>

// One ZMODEM header: its frame type and four argument bytes, read either as a file position (ZP0 the
// lowest byte) or as flags (ZF0 is the last byte).
struct ZmodemHeader
{
    std::uint8_t type = 0;
    std::array<std::uint8_t, 4> args{};

    static ZmodemHeader at(std::uint8_t type, std::uint32_t position);
    static ZmodemHeader withFlags(std::uint8_t type, std::uint8_t zf0, std::uint8_t zf1 = 0);

    std::uint32_t position() const;
    std::uint8_t zf0() const { return args[3]; }
};
