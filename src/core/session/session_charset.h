#pragma once

#include "code_page_encoder.h"
#include "stream_decoder.h"
#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

// The character encoding a session speaks, chosen from its host's encoding name. Exactly "utf-8" is the
// UTF-8 road, decoded leniently; a code page of the table goes through its codec; any
// other name, or none, is strict UTF-8.
class SessionCharset
{
public:
    explicit SessionCharset(const QString &encodingName);

    bool onUtf8Road() const;
    // UTF-8 on either UTF-8 road, and where a code page's converter is missing.
    bool speaksUtf8() const { return m_codePage.isEmpty(); }
    // One per stream: output and error output each keep their own half-received characters. The UTF-8 road's
    // decoder is lenient and reports nothing.
    std::unique_ptr<StreamDecoder> newDecoder() const;
    // The bytes to send for typed text, or why none are sent.
    Result<QByteArray> encode(QStringView text);

private:
    std::unique_ptr<StreamDecoder> newStrictUtf8Decoder() const;

    bool m_utf8Road = false;
    QByteArray m_codePage;
    std::unique_ptr<CodePageEncoder> m_encoder;
    // Shared by the session's decoders so that a stream of broken UTF-8 leaves one record, not one per chunk.
    std::shared_ptr<bool> m_malformedReported = std::make_shared<bool>(false);
};
