/*
 * Decodes UTF-8 in two steps: a quick scan for pure ASCII, which cannot be malformed, then a real
 * decoder whose error flag turns malformed input into nullopt.
 */
#include "core/storage/strict_utf8.h"

#include <QStringDecoder>

#include <cstring>

namespace {

bool isAscii(QByteArrayView bytes)
{
    constexpr quint64 highBits = 0x8080808080808080ULL;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // Tests eight bytes at a time, through memcpy because the data may be unaligned; 20 bytes take
    // two words, then four single bytes.
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & highBits)
            return false;
    }
    for (; i < size; ++i) {
        if (data[i] & 0x80)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // A fresh decoder per text: its error flag sticks once set.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom
                               | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
