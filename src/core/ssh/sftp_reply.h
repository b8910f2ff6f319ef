#pragma once

#include <QByteArray>
#include <QtEndian>

// The fields of one SFTP reply after its request id, read in order; a read past the end leaves ok() false.
class SftpReply
{
public:
    SftpReply(quint8 type, QByteArray body) : m_type(type), m_body(std::move(body)) {}

    quint8 type() const { return m_type; }
    bool ok() const { return m_ok; }

    quint32 u32()
    {
        if (!has(4))
            return 0;
        const quint32 value = qFromBigEndian<quint32>(m_body.constData() + m_at);
        m_at += 4;
        return value;
    }
    quint64 u64()
    {
        const quint64 high = u32();
        return (high << 32) | u32();
    }
    QByteArray string()
    {
        const quint32 size = u32();
        if (!has(qsizetype(size)))
            return {};
        const QByteArray value = m_body.mid(m_at, size);
        m_at += size;
        return value;
    }

private:
    bool has(qsizetype size)
    {
        m_ok = m_ok && size >= 0 && m_body.size() - m_at >= size;
        return m_ok;
    }

    quint8 m_type;
    QByteArray m_body;
    qsizetype m_at = 0;
    bool m_ok = true;
};
