#pragma once

#include "base/result.h"
#include "core/ssh/channel_budget.h"
#include "core/ssh/channel_opener.h"
#include "core/ssh/channel_pipe.h"
#include "core/ssh/sftp_entry.h"
#include "core/ssh/sftp_packet.h"
#include "core/ssh/sftp_reply.h"
#include "core/ssh/step_deadline.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The SFTP subsystem on one channel of the connection, spoken (version 3) without ever waiting for the
// server: each request is sent at once, its reply is taken in a later round of the service loop as it arrives,
// and a request the server has not answered in time fails.
class SftpService
{
public:
    using Opened = std::function<void(Status)>;
    using Listed = std::function<void(Result<QList<SftpEntry>>)>;
    using Answer = std::function<void(Result<SftpReply>)>;

    SftpService(ssh_session session, ChannelBudget &budget) : m_session(session), m_budget(budget) {}
    ~SftpService();
    SftpService(const SftpService &) = delete;
    SftpService &operator=(const SftpService &) = delete;

    void open(Opened done);
    bool isOpen() const { return m_ready; }
    // Whether the server named the extension in its version reply.
    bool hasExtension(const QByteArray &name) const { return m_extensions.contains(name); }
    void list(const QString &path, Listed done);
    void stat(const QString &path, std::function<void(Result<SftpEntry>)> done);
    // The attributes a Stat, LStat or FStat request answers with.
    void attributesOf(const SftpPacket &packet, std::function<void(Result<SftpEntry>)> done);
    // The absolute path with every link resolved, as the server sees it.
    void realPath(const QString &path, std::function<void(Result<QString>)> done);
    // Sends one request; answer gets the reply, or why none came.
    void request(const SftpPacket &packet, Answer answer);
    void closeHandle(const QByteArray &handle);
    void advance();
    void failAll(const QString &reason);
    // Whether something waits for the server, so the deadlines have to be watched.
    bool waiting() const { return m_opener || !m_answers.empty() || !m_openers.empty(); }

    // The reply if it has the type, else why not (a status the server sent, or no reply at all).
    static Result<SftpReply> expect(Result<SftpReply> reply, quint8 type);
    // Success when the reply is a status that says so.
    static Status statusOf(Result<SftpReply> reply);
    // The attributes an Attrs reply carries, else why there are none.
    static Result<SftpEntry> entryOf(Result<SftpReply> reply);
    // The code of a status reply; none for any other reply or none at all.
    static std::optional<quint32> statusCodeOf(const Result<SftpReply> &reply);

private:
    struct Waiting
    {
        Answer answer;
        StepDeadline deadline;
    };

    void onChannel(Result<ssh_channel> channel);
    void opened(const Status &outcome);
    void readFolder(const QByteArray &handle, const QString &what, std::shared_ptr<QList<SftpEntry>> entries,
                    const Listed &done);
    bool takePackets();
    void dispatch(quint8 type, quint32 id, QByteArray body);
    void expire();
    void close(const QString &reason);
    void releaseChannel();
    static bool readEntries(SftpReply &reply, QList<SftpEntry> &entries);
    static quint32 linksOf(const QByteArray &longName);
    static void readAttributes(SftpReply &reply, SftpEntry &entry);

    ssh_session m_session;
    ChannelBudget &m_budget;
    std::unique_ptr<ChannelOpener> m_opener;
    std::unique_ptr<ChannelPipe> m_pipe;
    bool m_holdsChannel = false;
    std::vector<Opened> m_openers;
    StepDeadline m_initDeadline;
    bool m_ready = false;
    QList<QByteArray> m_extensions;
    QByteArray m_inbox;
    std::map<quint32, Waiting> m_answers;
    quint32 m_nextId = 1;
};
