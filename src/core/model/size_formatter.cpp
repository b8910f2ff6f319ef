#include "size_formatter.h"

QString SizeFormatter::formatSize(qint64 bytes, int decimals)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1048576)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', decimals);
    if (bytes >= 1073741824)
        return QStringLiteral("%1 GB").arg(double(bytes) / 1073741824.0, 0, 'f', decimals);
    return QStringLiteral("%1 MB").arg(double(bytes) / 1048576.0, 0, 'f', decimals);
}
