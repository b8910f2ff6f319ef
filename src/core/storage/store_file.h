#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QByteArrayView>

// One open file of a collection, read and written at explicit offsets.
class StoreFile
{
public:
    virtual ~StoreFile() = default;

    virtual qint64 size() const = 0;
    // Up to count bytes from offset; fewer only at the end of the file.
    virtual Result<QByteArray> read(qint64 offset, qint64 count) = 0;
    // All bytes reach the operating system, or the write fails.
    virtual Status write(qint64 offset, QByteArrayView bytes) = 0;
    virtual Status truncate(qint64 size) = 0;
    // Forces the written bytes to the device.
    virtual Status flush() = 0;
};
