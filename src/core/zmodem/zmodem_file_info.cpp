/*
 * Converts between the bytes of a ZFILE subpacket and the struct. Parsing reads the
 * blank-separated fields by position and returns at the first one it cannot use, so a value is set
 * only when the fields it depends on were readable. Encoding follows the same chain and writes a
 * field only when those before it are there or have a filler.
 */
#include "zmodem_file_info.h"

#include <QList>

namespace {

// A missing field, text that is no number in the given base and a negative value all give nothing.
std::optional<qint64> number(const QList<QByteArray> &fields, qsizetype index, int base)
{
    if (index >= fields.size())
        return std::nullopt;
    bool ok = false;
    const qint64 value = fields.at(index).toLongLong(&ok, base);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

ZmodemFileInfo ZmodemFileInfo::parse(QByteArrayView subpacket)
{
    ZmodemFileInfo info;
    const qsizetype nameEnd = subpacket.indexOf('\0');
    info.name = QString::fromUtf8(subpacket.first(nameEnd < 0 ? subpacket.size() : nameEnd));
    // Without a NUL the whole subpacket is the name.
    if (nameEnd < 0)
        return info;
    QByteArrayView rest = subpacket.sliced(nameEnd + 1);
    const qsizetype restEnd = rest.indexOf('\0');
    if (restEnd >= 0)
        rest = rest.first(restEnd);
    const QList<QByteArray> fields = rest.toByteArray().split(' ');
    info.size = number(fields, 0, 10);
    const std::optional<qint64> time = info.size ? number(fields, 1, 8) : std::nullopt;
    if (!time)
        return info;
    // A time of 0 stays absent, but the fields after it are still read.
    if (*time != 0)
        info.modificationTime = time;
    if (!number(fields, 2, 8))
        return info;
    info.mode = QString::fromLatin1(fields.at(2));
    // Field 3, the serial number, is passed over unchecked.
    info.filesRemaining = number(fields, 4, 10);
    if (info.filesRemaining)
        info.bytesRemaining = number(fields, 5, 10);
    return info;
}

QByteArray ZmodemFileInfo::encode() const
{
    QByteArray out = name.toUtf8() + '\0';
    if (size) {
        out += QByteArray::number(*size);
        // Fields count by position, so a mode without a time needs a filler: size 10 and mode
        // 100644 give "10 0 100644".
        if (mode || modificationTime)
            out += ' ' + QByteArray::number(modificationTime.value_or(0), 8);
        if (mode)
            out += ' ' + mode->toLatin1();
        if (mode && filesRemaining)
            out += " 0 " + QByteArray::number(*filesRemaining);
        if (mode && filesRemaining && bytesRemaining)
            out += ' ' + QByteArray::number(*bytesRemaining);
    }
    return out + '\0';
}
