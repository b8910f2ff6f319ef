#pragma once

#include <QString>

// The texts of a transfer row.
class TransferTexts
{
public:
    // "A" + "kb/" + "B" + "kb": each size taken as 1024 when it is 1024 or less, in whole KiB rounded half
    // away from zero, so a task whose sizes are unknown shows 1kb/1kb.
    static QString sizesText(qint64 transferred, qint64 totalSize);
    // The speed as "N B/s", "N.N KB/s", "N.N MB/s" or "N.N GB/s"; empty while nothing flows.
    static QString speedText(qint64 bytesPerSecond);
};
