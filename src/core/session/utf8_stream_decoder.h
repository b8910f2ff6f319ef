#pragma once

#include "stream_decoder.h"

#include <QString>
#include <QStringDecoder>

#include <functional>

// Decodes UTF-8; malformed bytes show as U+FFFD. The first malformed sequence of the stream is told to
// onMalformed, when one is given, so a strict caller can report it without flooding its log.
class Utf8StreamDecoder : public StreamDecoder
{
public:
    explicit Utf8StreamDecoder(std::function<void()> onMalformed = {});

    QStringView decode(QByteArrayView chunk) override;

private:
    QStringDecoder m_decoder;
    std::function<void()> m_onMalformed;
    QString m_text;
};
