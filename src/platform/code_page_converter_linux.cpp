/*
 * Converts between a code page and UTF-16 with iconv, whose descriptor keeps the stream's shift
 * state from one convert call to the next. Each call reports how far it got on both sides, so the
 * caller can continue from there; reset starts a new stream.
 */
#include "code_page_converter.h"

#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

namespace {

// Naming the byte order keeps iconv from writing a byte order mark, as it may for plain UTF-16.
const char *unicodeSide()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

iconv_t handleOf(void *handle)
{
    return static_cast<iconv_t>(handle);
}

CodePageConverter::Stop stopFor(int error)
{
    switch (error) {
    case EILSEQ:
        return CodePageConverter::Stop::Undefined;
    case EINVAL:
        return CodePageConverter::Stop::Incomplete;
    // A full output buffer, E2BIG, ends up here.
    default:
        return CodePageConverter::Stop::OutputFull;
    }
}

} // namespace

std::unique_ptr<CodePageConverter> CodePageConverter::open(const QByteArray &codePage, Direction direction)
{
    const bool toUnicode = direction == Direction::ToUnicode;
    // iconv_open takes the target encoding first and the source second.
    const iconv_t handle = iconv_open(toUnicode ? unicodeSide() : codePage.constData(),
                                      toUnicode ? codePage.constData() : unicodeSide());
    if (handle == iconv_t(-1))
        return nullptr;
    return std::unique_ptr<CodePageConverter>(new CodePageConverter(handle));
}

CodePageConverter::CodePageConverter(void *handle) : m_handle(handle) {}

CodePageConverter::~CodePageConverter()
{
    iconv_close(handleOf(m_handle));
}

CodePageConverter::Progress CodePageConverter::convert(const char *input, qsizetype inputSize, char *output,
                                                       qsizetype outputSize)
{
    char *in = const_cast<char *>(input);
    size_t inLeft = size_t(inputSize);
    char *out = output;
    size_t outLeft = size_t(outputSize);
    // iconv advances both pointers even when it stops early, so their distance from the start
    // gives the bytes read and written.
    const size_t result = iconv(handleOf(m_handle), &in, &inLeft, &out, &outLeft);
    const Stop stop = result == size_t(-1) ? stopFor(errno) : Stop::Done;
    return {stop, qsizetype(in - input), qsizetype(out - output)};
}

void CodePageConverter::reset()
{
    // Null buffers put the descriptor back into its initial shift state without writing anything.
    iconv(handleOf(m_handle), nullptr, nullptr, nullptr, nullptr);
}
