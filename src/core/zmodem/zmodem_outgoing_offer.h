#pragma once

#include "zmodem_file_info.h"
#include "zmodem_file_source.h"

#include <functional>
#include <memory>

// A file the application offers a receiver: accepted from the receiver's offset, it answers the bytes from
// there; rejected, it is told so.
struct ZmodemOutgoingOffer
{
    using Accept = std::function<Result<std::unique_ptr<ZmodemFileSource>>(qint64 offset)>;

    ZmodemFileInfo info;
    Accept accept;
    std::function<void()> reject;
};
