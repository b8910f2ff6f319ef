#include "utf8_stream_decoder.h"

Utf8StreamDecoder::Utf8StreamDecoder(std::function<void()> onMalformed)
    : m_decoder(QStringConverter::Utf8), m_onMalformed(std::move(onMalformed))
{
}

QString Utf8StreamDecoder::decode(QByteArrayView chunk)
{
    const bool hadError = m_decoder.hasError();
    QString text = m_decoder.decode(chunk);
    if (!hadError && m_decoder.hasError() && m_onMalformed)
        m_onMalformed();
    return text;
}
