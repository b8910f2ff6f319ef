/*
 * Settles once, in the constructor, how a session's bytes become text and back, then hands out
 * decoders and encodes typed text by that choice. An encoder exists exactly when m_codePage is
 * set; with neither, the session sends UTF-8. Each fallback ends in the strict UTF-8 decoder.
 */
#include "session_charset.h"

#include "code_page_decoder.h"
#include "utf8_stream_decoder.h"
#include "core/common/error_hook.h"
#include "core/common/term_encodings.h"

namespace {

const QString kMalformedOutput =
    QStringLiteral("Session output is not valid UTF-8; the bytes that cannot be decoded show as U+FFFD");
const QString kMissingCodePage = QStringLiteral("This system has no converter for %1; the session uses UTF-8");

} // namespace

SessionCharset::SessionCharset(const QString &encodingName)
{
    const std::optional<int> index = TermEncodings::indexOf(encodingName);
    if (!index)
        return;
    m_utf8Road = *index == TermEncodings::kUtf8Road;
    const char *codePage = TermEncodings::kEntries[*index].codePage;
    if (!codePage)
        return;
    auto converter = CodePageConverter::open(codePage, CodePageConverter::Direction::FromUnicode);
    if (!converter) {
        ErrorHook::report(kMissingCodePage.arg(QLatin1String(codePage)));
        return;
    }
    // Set only after the converter has opened, so a missing one leaves m_codePage empty and
    // speaksUtf8() true, in step with what encode() sends.
    m_codePage = codePage;
    m_encoder = std::make_unique<CodePageEncoder>(std::move(converter), QString::fromLatin1(codePage));
}

bool SessionCharset::onUtf8Road() const
{
    return m_utf8Road;
}

std::unique_ptr<StreamDecoder> SessionCharset::newDecoder() const
{
    if (m_utf8Road)
        return std::make_unique<Utf8StreamDecoder>();
    if (m_codePage.isEmpty())
        return newStrictUtf8Decoder();
    // Opened anew for each decoder and in the opposite direction to the encoder's converter, so no
    // two streams share conversion state.
    auto converter = CodePageConverter::open(m_codePage, CodePageConverter::Direction::ToUnicode);
    if (!converter) {
        ErrorHook::report(kMissingCodePage.arg(QLatin1String(m_codePage)));
        return newStrictUtf8Decoder();
    }
    return std::make_unique<CodePageDecoder>(std::move(converter));
}

Result<QByteArray> SessionCharset::encode(QStringView text)
{
    if (m_encoder)
        return m_encoder->encode(text);
    // Every character has a UTF-8 form; a lone surrogate from a broken paste becomes U+FFFD.
    return text.toUtf8();
}

std::unique_ptr<StreamDecoder> SessionCharset::newStrictUtf8Decoder() const
{
    // The callback holds the flag itself and not this object, so a decoder may outlive the charset
    // that made it.
    std::shared_ptr<bool> reported = m_malformedReported;
    return std::make_unique<Utf8StreamDecoder>([reported] {
        if (*reported)
            return;
        *reported = true;
        ErrorHook::report(kMalformedOutput);
    });
}
