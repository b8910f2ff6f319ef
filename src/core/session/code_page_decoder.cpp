#include "code_page_decoder.h"

#include "code_page_run.h"

namespace {

constexpr char16_t kUndefined = u'?';

void appendUtf16(QString &text, const QByteArray &utf16)
{
    text.append(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / qsizetype(sizeof(char16_t)));
}

} // namespace

CodePageDecoder::CodePageDecoder(std::unique_ptr<CodePageConverter> converter) : m_converter(std::move(converter))
{
}

QStringView CodePageDecoder::decode(QByteArrayView chunk)
{
    // The common case, nothing pending, decodes the chunk where it lies.
    const QByteArray joined = m_pending.isEmpty() ? QByteArray() : m_pending.append(chunk);
    QByteArrayView rest = m_pending.isEmpty() ? chunk : QByteArrayView(joined);
    m_pending.clear();
    // Keeps its capacity for the next chunk.
    m_text.resize(0);
    for (;;) {
        // Every code page here yields at most one UTF-16 unit per byte.
        const CodePageRun run = CodePageRun::convert(*m_converter, rest, rest.size() * qsizetype(sizeof(char16_t)));
        appendUtf16(m_text, run.output);
        rest = rest.sliced(run.read);
        if (run.stop == CodePageConverter::Stop::Incomplete)
            m_pending = rest.toByteArray();
        if (run.stop != CodePageConverter::Stop::Undefined)
            return m_text;
        m_text += QChar(kUndefined);
        rest = rest.sliced(1);
        m_converter->reset();
    }
}
