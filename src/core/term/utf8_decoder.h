#pragma once

#include <cstdint>

// Stateful UTF-8 decoder: a character split across writes comes out whole once its last byte
// arrives; malformed input becomes U+FFFD. Bytes 0x80-0x9F are continuation bytes here, never C1.
class Utf8Decoder
{
public:
    static constexpr char32_t Replacement = 0xFFFD;

    bool idle() const { return m_needed == 0; }

    // Calls sink once or twice: a broken sequence is reported before the byte that broke it.
    template <typename Sink>
    void push(uint8_t byte, Sink &&sink)
    {
        if (m_needed > 0) {
            if (continues(byte)) {
                m_code = m_code << 6 | (byte & 0x3F);
                if (--m_needed == 0)
                    sink(m_code < m_minimum ? Replacement : m_code);
                return;
            }
            m_needed = 0;
            sink(Replacement);
        }
        start(byte, sink);
    }

private:
    bool continues(uint8_t byte) const
    {
        if ((byte & 0xC0) != 0x80)
            return false;
        if (!m_second)
            return true;
        m_second = false;
        // Excludes surrogates (ED A0..) and code points past U+10FFFF (F4 90..) at the second byte.
        if (m_lead == 0xED)
            return byte < 0xA0;
        if (m_lead == 0xF4)
            return byte < 0x90;
        return true;
    }

    template <typename Sink>
    void start(uint8_t byte, Sink &sink)
    {
        if (byte < 0x80) {
            sink(char32_t(byte));
            return;
        }
        if (byte >= 0xC2 && byte <= 0xDF)
            begin(byte, byte & 0x1F, 1, 0x80);
        else if (byte >= 0xE0 && byte <= 0xEF)
            begin(byte, byte & 0x0F, 2, 0x800);
        else if (byte >= 0xF0 && byte <= 0xF4)
            begin(byte, byte & 0x07, 3, 0x10000);
        else
            sink(Replacement);
    }

    void begin(uint8_t lead, char32_t bits, int needed, char32_t minimum)
    {
        m_lead = lead;
        m_code = bits;
        m_needed = needed;
        m_minimum = minimum;
        m_second = true;
    }

    char32_t m_code = 0;
    char32_t m_minimum = 0;
    int m_needed = 0;
    uint8_t m_lead = 0;
    mutable bool m_second = false;
};
