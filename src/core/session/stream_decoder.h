#pragma once

#include <QByteArrayView>
#include <QStringView>

// Turns one byte stream into text chunk by chunk; a character split between chunks comes out whole.
// The text lives in the decoder's own buffer until the next call, so a stream decodes without
// allocating per chunk.
class StreamDecoder
{
public:
    virtual ~StreamDecoder() = default;
    virtual QStringView decode(QByteArrayView chunk) = 0;
};
