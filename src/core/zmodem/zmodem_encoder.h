#pragma once

#include "zmodem_header.h"

#include <QByteArray>
#include <QByteArrayView>

// Writes ZMODEM headers and data subpackets, ZDLE-escaping what a link may eat: ZDLE itself, DLE,
// XON and XOFF with and without the high bit, a CR after "@" (telnet's escape), and every control
// character when the receiver asks for that.
class ZmodemEncoder
{
public:
    // Eight CANs then as many backspaces: the receiver stops, and what it shows is wiped again.
    static QByteArray abortSequence();

    void setEscapeControls(bool escape) { m_escapeControls = escape; }

    // Hex header: "**" ZDLE "B", type, arguments and CRC-16 as hex, CR LF and, but for ZACK and ZFIN, XON.
    void hexHeader(QByteArray &out, const ZmodemHeader &header) const;
    void binaryHeader(QByteArray &out, const ZmodemHeader &header, bool crc32) const;
    // The payload, ZDLE and the end byte, then the CRC over payload and end byte.
    void dataSubpacket(QByteArray &out, QByteArrayView payload, char end, bool crc32) const;

private:
    void escaped(QByteArray &out, QByteArrayView bytes) const;

    bool m_escapeControls = false;
};
