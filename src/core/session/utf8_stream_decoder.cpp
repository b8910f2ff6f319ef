#include "utf8_stream_decoder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype kSlack = 8;

bool continues(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// Widens the run of ASCII at the start of [p, end), sixteen bytes at a time while they are all ASCII.
const uchar *widenAscii(const uchar *p, const uchar *end, QChar *&out)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(bytes))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        out += 16;
        p += 16;
    }
#endif
    while (p != end && *p < 0x80)
        *out++ = QChar(*p++);
    return p;
}

// Decodes the well-formed characters at the start of [p, end) into out; stops at the first byte that does not
// begin a whole, well-formed character (malformed, or cut off by the end of the chunk).
const uchar *decodeWellFormed(const uchar *p, const uchar *end, QChar *&out)
{
    while (p != end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            p = widenAscii(p, end, out);
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (end - p < 2 || !continues(p[1]))
                return p;
            *out++ = QChar(char16_t((lead & 0x1F) << 6 | (p[1] & 0x3F)));
            p += 2;
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
            const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
            const uchar high = lead == 0xED ? 0x9F : 0xBF;
            if (end - p < 3 || p[1] < low || p[1] > high || !continues(p[2]))
                return p;
            *out++ = QChar(char16_t((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)));
            p += 3;
            continue;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            // No overlong forms (F0 80..8F) and nothing past U+10FFFF (F4 90..).
            const uchar low = lead == 0xF0 ? 0x90 : 0x80;
            const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
            if (end - p < 4 || p[1] < low || p[1] > high || !continues(p[2]) || !continues(p[3]))
                return p;
            const char32_t code = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                                  char32_t(p[2] & 0x3F) << 6 | char32_t(p[3] & 0x3F);
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
            p += 4;
            continue;
        }
        return p;
    }
    return p;
}

// The length of the character a lead byte starts, 0 for a byte that starts none.
qsizetype sequenceLength(uchar lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Where the bytes end with the start of a character that more bytes would complete; size when they do not.
qsizetype cutOffStart(const uchar *bytes, qsizetype size)
{
    for (qsizetype at = size - 1; at >= 0 && at >= size - 3; --at) {
        if (continues(bytes[at]))
            continue;
        const qsizetype length = sequenceLength(bytes[at]);
        return length > size - at ? at : size;
    }
    return size;
}

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

Utf8StreamDecoder::Utf8StreamDecoder(std::function<void()> onMalformed)
    : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom),
      m_onMalformed(std::move(onMalformed))
{
}

QStringView Utf8StreamDecoder::decode(QByteArrayView chunk)
{
    QByteArray joined;
    QByteArrayView bytes = chunk;
    if (!m_carry.isEmpty()) {
        joined = m_carry + chunk.toByteArray();
        bytes = joined;
    }
    if (!m_started) {
        // A byte order mark opening the stream is no text.
        if (bytes.size() < kByteOrderMark.size() && kByteOrderMark.startsWith(bytes)) {
            m_carry = bytes.toByteArray();
            return {};
        }
        m_started = true;
        if (bytes.startsWith(kByteOrderMark))
            bytes = bytes.sliced(kByteOrderMark.size());
    }
    const qsizetype whole = cutOffStart(reinterpret_cast<const uchar *>(bytes.data()), bytes.size());
    m_carry = bytes.sliced(whole).toByteArray();
    bytes = bytes.first(whole);
    // Qt's decoder writes at most one character more than its bytes.
    const qsizetype room = bytes.size() + kSlack;
    if (m_text.size() < room)
        m_text.resize(room);
    QChar *out = m_text.data();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = p + bytes.size();
    p = decodeWellFormed(p, end, out);
    if (p != end)
        out = repair(out, QByteArrayView(p, end - p));
    return QStringView(m_text.constData(), out - m_text.constData());
}

// The rest of the bytes from a malformed sequence on. They may end in a character broken off by the start of
// the one carried to the next chunk; Qt's decoder would wait for its end, so a space ends it instead and its
// own character is taken back.
QChar *Utf8StreamDecoder::repair(QChar *out, QByteArrayView bytes)
{
    const bool hadError = m_decoder.hasError();
    if (!m_carry.isEmpty() &&
        cutOffStart(reinterpret_cast<const uchar *>(bytes.data()), bytes.size()) != bytes.size())
        out = m_decoder.appendToBuffer(out, bytes.toByteArray() + ' ') - 1;
    else
        out = m_decoder.appendToBuffer(out, bytes);
    if (!hadError && m_decoder.hasError() && m_onMalformed)
        m_onMalformed();
    return out;
}
