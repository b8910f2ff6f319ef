#pragma once

#include <QString>

// The line a transfer rewrites in place after each chunk: "\r", erase to the end of the line, then
// "<name>: <percent with one decimal>%".
class ZmodemProgressLine
{
public:
    static QString text(const QString &name, qint64 total, qint64 size);
};
