#pragma once

#include <QByteArrayView>
#include <QString>

// Turns one byte stream into text chunk by chunk; a character split between chunks comes out whole.
class StreamDecoder
{
public:
    virtual ~StreamDecoder() = default;
    virtual QString decode(QByteArrayView chunk) = 0;
};
