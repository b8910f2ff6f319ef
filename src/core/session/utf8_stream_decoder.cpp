#include "utf8_stream_decoder.h"

Utf8StreamDecoder::Utf8StreamDecoder(std::function<void()> onMalformed)
    : m_decoder(QStringConverter::Utf8), m_onMalformed(std::move(onMalformed))
{
}

QStringView Utf8StreamDecoder::decode(QByteArrayView chunk)
{
    const bool hadError = m_decoder.hasError();
    const qsizetype room = m_decoder.requiredSpace(chunk.size());
    if (m_text.size() < room)
        m_text.resize(room);
    const QChar *end = m_decoder.appendToBuffer(m_text.data(), chunk);
    if (!hadError && m_decoder.hasError() && m_onMalformed)
        m_onMalformed();
    return QStringView(m_text.constData(), end - m_text.constData());
}
