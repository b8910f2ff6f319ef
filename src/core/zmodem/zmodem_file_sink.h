#pragma once

#include "base/result.h"

#include <QByteArrayView>

// Where the bytes of a received file go. Destroyed without finish(), it leaves nothing behind.
class ZmodemFileSink
{
public:
    virtual ~ZmodemFileSink() = default;
    virtual Status write(QByteArrayView chunk) = 0;
    // Every byte arrived: the file is closed under its final name.
    virtual Status finish() = 0;
};
