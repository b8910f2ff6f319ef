#pragma once

#include <QByteArray>
#include <QtEndian>

// One SFTP (version 3) request: its type and fields; on the wire they are framed by length and request id.
class SftpPacket
{
public:
    enum Type : quint8 {
        Init = 1,
        Version = 2,
        Open = 3,
        Close = 4,
        Read = 5,
        Write = 6,
        FStat = 8,
        SetStat = 9,
        OpenDir = 11,
        ReadDir = 12,
        Remove = 13,
        MakeDir = 14,
        RemoveDir = 15,
        RealPath = 16,
        Stat = 17,
        Rename = 18,
        Extended = 200,
        Status = 101,
        Handle = 102,
        Data = 103,
        Name = 104,
        Attrs = 105,
    };

    explicit SftpPacket(Type type) : m_type(type) {}

    SftpPacket &add(quint32 value)
    {
        char raw[4];
        qToBigEndian(value, raw);
        m_bytes.append(raw, 4);
        return *this;
    }
    SftpPacket &add(quint64 value)
    {
        char raw[8];
        qToBigEndian(value, raw);
        m_bytes.append(raw, 8);
        return *this;
    }
    SftpPacket &add(const QByteArray &string)
    {
        add(quint32(string.size()));
        m_bytes.append(string);
        return *this;
    }

    // Init carries the protocol version where other requests carry their id.
    QByteArray bytes(quint32 id) const
    {
        QByteArray bytes(9, Qt::Uninitialized);
        qToBigEndian(quint32(m_bytes.size() + 5), bytes.data());
        bytes[4] = char(m_type);
        qToBigEndian(id, bytes.data() + 5);
        return bytes + m_bytes;
    }

private:
    Type m_type;
    QByteArray m_bytes;
};
