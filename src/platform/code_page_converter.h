#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// One direction of conversion between a code page and UTF-16 (host byte order), holding the shift state of
// one stream. It converts what it can and says where and why it stopped; what to do about a byte the code
// page lacks is the caller's business.
class CodePageConverter
{
public:
    enum class Direction { ToUnicode, FromUnicode };
    enum class Stop { Done, Undefined, Incomplete, OutputFull };
    struct Progress
    {
        Stop stop;
        qsizetype read;
        qsizetype written;
    };

    // Null when the system has no converter for the code page.
    static std::unique_ptr<CodePageConverter> open(const QByteArray &codePage, Direction direction);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter &) = delete;
    CodePageConverter &operator=(const CodePageConverter &) = delete;

    // Sizes are in bytes on both sides. Undefined: the input at `read` has no counterpart on the other side.
    // Incomplete: the input ends inside a multi-byte sequence, which starts at `read`.
    Progress convert(const char *input, qsizetype inputSize, char *output, qsizetype outputSize);
    void reset();

private:
    explicit CodePageConverter(void *handle);

    void *m_handle;
};
