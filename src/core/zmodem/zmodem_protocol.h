#pragma once

#include <cstdint>

// The bytes and numbers of the ZMODEM protocol that both directions of a transfer share.
namespace zmodem {

constexpr char kPad = '*';
// ZDLE, the escape, is the same byte as CAN: five of them in a row cancel a transfer.
constexpr char kDle = 0x18;
constexpr int kCancelRun = 5;
constexpr char kBinary16 = 'A';
constexpr char kHex = 'B';
constexpr char kBinary32 = 'C';
constexpr char kXon = 0x11;

// Frame types.
enum FrameType : std::uint8_t {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZNAK = 6,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
    ZFERR = 12,
    ZCRC = 13,
    ZCHALLENGE = 14,
    ZCOMPL = 15,
    ZCAN = 16,
    ZFREECNT = 17,
    ZCOMMAND = 18,
    ZSTDERR = 19,
};

// How a data subpacket ends (the byte after ZDLE).
enum SubpacketEnd : char {
    ZCRCE = 'h', // frame ends, a header follows
    ZCRCG = 'i', // frame goes on, no answer
    ZCRCQ = 'j', // frame goes on, the receiver acknowledges
    ZCRCW = 'k', // frame ends, the receiver acknowledges
};
constexpr char kRub0 = 'l'; // escaped 0x7f
constexpr char kRub1 = 'm'; // escaped 0xff

// ZRINIT capability flags (ZF0).
constexpr std::uint8_t kCanFullDuplex = 0x01;
constexpr std::uint8_t kCanOverlapIo = 0x02;
constexpr std::uint8_t kCanCrc32 = 0x20;
constexpr std::uint8_t kEscapeControls = 0x40;

// ZFILE conversion option (ZF0): binary, no newline conversion.
constexpr std::uint8_t kBinaryConversion = 1;

// The value of a hex digit of a hex header, or -1.
constexpr int hexValue(char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

} // namespace zmodem
