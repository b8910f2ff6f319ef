/*
 * Formats a transfer's byte counts as row text, sizes in whole KiB with a floor of one and speeds
 * through SizeFormatter.
 */
#include "core/logic/transfer/transfer_texts.h"

#include "core/model/size_formatter.h"

#include <cmath>

namespace {

// 1536 bytes give 1.5, shown as 2; 0 gives 1.
qint64 wholeKib(qint64 bytes)
{
    const double kib = double(bytes <= 1024 ? 1024 : bytes) / 1024.0;
    return qint64(std::round(kib));
}

} // namespace

QString TransferTexts::sizesText(qint64 transferred, qint64 totalSize)
{
    return QStringLiteral("%1kb/%2kb").arg(wholeKib(transferred)).arg(wholeKib(totalSize));
}

QString TransferTexts::speedText(qint64 bytesPerSecond)
{
    if (bytesPerSecond <= 0)
        return {};
    return SizeFormatter::formatSize(bytesPerSecond, 1) + QStringLiteral("/s");
}
