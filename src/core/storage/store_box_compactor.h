#pragma once

#include "base/result.h"
#include "core/storage/frame.h"

#include <QByteArray>

#include <memory>
#include <vector>

class StoreFile;

// Copies the live frames of a data file into the compaction file, byte for byte, without
// decoding them, through buffers of a fixed size.
class StoreBoxCompactor
{
public:
    StoreBoxCompactor(StoreFile &source, StoreFile &target);

    // The frames are sorted by offset; they are written one after the other from offset 0.
    Status copy(const std::vector<std::shared_ptr<Frame>> &frames);

private:
    Status load(const Frame &frame);
    Status flush();

    StoreFile &m_source;
    StoreFile &m_target;
    QByteArray m_read;
    qint64 m_readStart = 0;
    QByteArray m_write;
    qint64 m_written = 0;
};
