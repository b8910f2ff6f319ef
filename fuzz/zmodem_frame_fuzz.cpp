// The input is cut into pieces of a size its first byte chooses and decoded as a ZMODEM peer's stream;
// no subpacket may grow past its bound. The rest of the input, written as one subpacket and decoded
// again, must come back unchanged.
#include "core/zmodem/zmodem_decoder.h"
#include "core/zmodem/zmodem_encoder.h"
#include "core/zmodem/zmodem_protocol.h"

#include <algorithm>
#include <cstdlib>

namespace {

class Checker : public ZmodemDecoder::Listener
{
public:
    void onHeader(const ZmodemHeader &) override {}
    void onData(QByteArrayView payload, char) override
    {
        if (payload.size() > ZmodemDecoder::kMaxSubpacket)
            std::abort();
        data += payload;
    }
    void onBadFrame() override {}
    void onCancel() override {}

    QByteArray data;
};

void decodeInPieces(QByteArrayView stream, qsizetype piece)
{
    Checker checker;
    ZmodemDecoder decoder(checker);
    for (qsizetype from = 0; from < stream.size(); from += piece) {
        const QByteArrayView part = stream.sliced(from, std::min(piece, stream.size() - from));
        if (decoder.feed(part) < part.size())
            return;
    }
}

void roundTrip(QByteArrayView payload, bool crc32, bool escapeControls)
{
    ZmodemEncoder encoder;
    encoder.setEscapeControls(escapeControls);
    QByteArray stream;
    encoder.binaryHeader(stream, ZmodemHeader::at(zmodem::ZDATA, 0), crc32);
    encoder.dataSubpacket(stream, payload, zmodem::ZCRCE, crc32);
    Checker checker;
    ZmodemDecoder decoder(checker);
    decoder.feed(stream);
    if (checker.data != payload)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    decodeInPieces(input, 1 + data[0] % 64);
    if (input.size() <= ZmodemDecoder::kMaxSubpacket)
        roundTrip(input, data[0] & 0x40, data[0] & 0x80);
    return 0;
}
