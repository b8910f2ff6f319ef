#pragma once

#include "base/result.h"
#include "core/ssh/sftp_reply.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <list>
#include <memory>

class SftpService;

// Reads one remote file with several requests in flight, which is what brings SFTP near the line's rate.
// Chunks come in file order; a short reply is followed by a request for the rest of its range. It lives as
// long as a reply for it is awaited.
class SftpFileRead : public std::enable_shared_from_this<SftpFileRead>
{
public:
    using Chunk = std::function<void(QByteArray chunk)>;
    // Takes each chunk; a failure ends the read with it.
    using Sink = std::function<Status(QByteArray chunk)>;
    using Done = std::function<void(Status outcome)>;

    static void start(SftpService &service, const QString &path, Sink sink, Done done);

    SftpFileRead(SftpService &service, QString path, Sink sink, Done done);

private:
    struct Range
    {
        quint64 offset = 0;
        quint32 length = 0;
        QByteArray data;
        bool arrived = false;
        bool atEnd = false;
    };
    using RangeAt = std::list<Range>::iterator;

    static Range rangeAt(quint64 offset, quint32 length);
    void onOpened(Result<SftpReply> reply);
    void requestMore();
    void send(RangeAt range);
    void onData(RangeAt range, Result<SftpReply> reply);
    void deliver();
    void finish(Status outcome);

    SftpService &m_service;
    QString m_path;
    Sink m_sink;
    Done m_done;
    QByteArray m_handle;
    std::list<Range> m_ranges;
    quint64 m_nextOffset = 0;
    int m_inFlight = 0;
    bool m_atEnd = false;
};
