#pragma once

#include "core/common/result.h"
#include "core/ssh/channel_budget.h"
#include "core/ssh/sftp_entry.h"
#include "core/ssh/sftp_file_read.h"

#include <QList>

#include <libssh/sftp.h>

#include <memory>
#include <vector>

// The SFTP subsystem on one channel of the connection: folder listings and pipelined file reads.
class SftpService
{
public:
    SftpService(ssh_session session, ChannelBudget &budget) : m_session(session), m_budget(budget) {}
    ~SftpService();
    SftpService(const SftpService &) = delete;
    SftpService &operator=(const SftpService &) = delete;

    Status open();
    bool isOpen() const { return m_sftp != nullptr; }
    Result<QList<SftpEntry>> list(const QString &path);
    void read(const QString &path, SftpFileRead::Chunk chunk, SftpFileRead::Done done);
    void advance();
    void failAll(const QString &reason);
    bool busy() const { return !m_reads.empty(); }

private:
    QString lastError(const QString &what) const;
    static SftpEntry entryOf(sftp_attributes attributes);

    ssh_session m_session;
    ChannelBudget &m_budget;
    sftp_session m_sftp = nullptr;
    std::vector<std::unique_ptr<SftpFileRead>> m_reads;
};
