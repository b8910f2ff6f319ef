#pragma once

#include "stream_decoder.h"
#include "platform/code_page_converter.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Decodes a code page. A byte the code page leaves undefined shows as "?"; the start of a multi-byte character
// at the end of a chunk waits for the next one.
class CodePageDecoder : public StreamDecoder
{
public:
    explicit CodePageDecoder(std::unique_ptr<CodePageConverter> converter);

    QStringView decode(QByteArrayView chunk) override;

private:
    std::unique_ptr<CodePageConverter> m_converter;
    QByteArray m_pending;
    QString m_text;
};
