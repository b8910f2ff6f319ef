/*
 * Turns typed text into code page bytes by one conversion run over its UTF-16 units, and on
 * failure names the first character that stopped it.
 */
#include "code_page_encoder.h"

#include "code_page_run.h"

namespace {

const QString kUnrepresentable = QStringLiteral("Typed text not sent: %1 has no code for \"%2\"");

} // namespace

CodePageEncoder::CodePageEncoder(std::unique_ptr<CodePageConverter> converter, QString codePage)
    : m_converter(std::move(converter)), m_codePage(std::move(codePage))
{
}

Result<QByteArray> CodePageEncoder::encode(QStringView text)
{
    const QByteArrayView utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    // A double-byte code page needs at most two bytes per UTF-16 unit.
    CodePageRun run = CodePageRun::convert(*m_converter, utf16, utf16.size());
    if (run.stop == CodePageConverter::Stop::Done)
        return std::move(run.output);
    // The converter serves later calls too, so nothing of the abandoned text may stay in it.
    m_converter->reset();
    // read counts bytes: 6 bytes converted means the culprit is unit 3. A surrogate pair is quoted
    // whole.
    const qsizetype at = run.read / qsizetype(sizeof(char16_t));
    const qsizetype length = at < text.size() && text[at].isHighSurrogate() ? 2 : 1;
    return Result<QByteArray>::failure(kUnrepresentable.arg(m_codePage, text.mid(at, length).toString()));
}
