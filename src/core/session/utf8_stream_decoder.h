#pragma once

#include "stream_decoder.h"

#include <QString>
#include <QStringDecoder>

#include <functional>

// Decodes UTF-8; malformed bytes show as U+FFFD. The first malformed sequence of the stream is told to
// onMalformed, when one is given, so a strict caller can report it without flooding its log.
// Well-formed text is decoded here, character by character, and a character cut by the end of a chunk waits
// for the next one; Qt's decoder repairs what is malformed, always given whole stretches of the stream.
class Utf8StreamDecoder : public StreamDecoder
{
public:
    explicit Utf8StreamDecoder(std::function<void()> onMalformed = {});

    QStringView decode(QByteArrayView chunk) override;

private:
    QChar *repair(QChar *out, QByteArrayView bytes);

    QStringDecoder m_decoder;
    std::function<void()> m_onMalformed;
    QString m_text;
    // The first bytes of a character the last chunk cut off, or of the stream while a byte order mark may
    // still be forming.
    QByteArray m_carry;
    bool m_started = false;
};
