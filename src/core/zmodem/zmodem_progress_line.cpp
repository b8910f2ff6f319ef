/*
 * Builds the progress text: 512 of 2048 gives 25.0%, and a size of 0 gives 100.0% instead of a
 * division by zero.
 */
#include "zmodem_progress_line.h"

namespace {

constexpr QStringView kLineStart{u"\r\033[K"};

} // namespace

QString ZmodemProgressLine::text(const QString &name, qint64 total, qint64 size)
{
    const double percent = size > 0 ? double(total) * 100.0 / double(size) : 100.0;
    return kLineStart.toString() + name + QStringLiteral(": ") + QString::number(percent, 'f', 1) + QLatin1Char('%');
}
