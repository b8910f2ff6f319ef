#pragma once

#include "zmodem_header.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

// Finds the start of a transfer in a shell's output: the hex header of a sender's ZRQINIT or a receiver's
// ZRINIT, whole and with a valid CRC. Everything else is passed on unchanged and in order. A possible header
// cut by the end of a chunk is held back (it begins with ZDLE, which a terminal does not show) until the next
// chunk tells, with the "**" before it when they came in the same chunk; those are not passed on either.
class ZmodemStartDetector
{
public:
    using Pass = std::function<void(QByteArrayView bytes)>;

    struct Start
    {
        ZmodemHeader header;
        // What followed the header in the output: the first bytes of the transfer.
        QByteArray rest;
    };

    std::optional<Start> scan(QByteArrayView chunk, const Pass &pass);

private:
    enum class Candidate { No, Partial, Whole };

    static Candidate check(QByteArrayView from, ZmodemHeader &header);
    static qsizetype padsBefore(QByteArrayView data, qsizetype at);

    QByteArray m_held;
};
