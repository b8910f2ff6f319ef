#pragma once

#include "base/result.h"

#include <QByteArray>

// The bytes of a file being sent, from the offset the receiver asked for.
class ZmodemFileSource
{
public:
    virtual ~ZmodemFileSource() = default;
    // The next bytes, at most maxBytes; empty at the end of the file.
    virtual Result<QByteArray> read(qsizetype maxBytes) = 0;
};
