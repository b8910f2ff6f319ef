#include "core/ssh/sftp_service.h"

#include "core/ssh/blocking_scope.h"

#include <algorithm>
#include <fcntl.h>

namespace {

const QString kRefused = QStringLiteral("the server refused SFTP");
const QString kNotOpen = QStringLiteral("SFTP is not open");
const QString kCannotList = QStringLiteral("the folder %1 could not be listed");
const QString kCannotOpen = QStringLiteral("the file %1 could not be opened");

} // namespace

SftpService::~SftpService()
{
    m_reads.clear();
    if (m_sftp) {
        sftp_free(m_sftp);
        m_budget.giveBack();
    }
}

QString SftpService::lastError(const QString &what) const
{
    return what + QStringLiteral(": ") + QString::fromUtf8(ssh_get_error(m_session));
}

Status SftpService::open()
{
    if (m_sftp)
        return {};
    if (!m_budget.take())
        return Status::failure(ChannelBudget::spentText());
    BlockingScope blocking(m_session);
    sftp_session sftp = sftp_new(m_session);
    if (!sftp || sftp_init(sftp) != SSH_OK) {
        const Status failure = Status::failure(lastError(kRefused));
        if (sftp)
            sftp_free(sftp);
        m_budget.giveBack();
        return failure;
    }
    m_sftp = sftp;
    return {};
}

Result<QList<SftpEntry>> SftpService::list(const QString &path)
{
    if (!m_sftp)
        return Result<QList<SftpEntry>>::failure(kNotOpen);
    BlockingScope blocking(m_session);
    sftp_dir folder = sftp_opendir(m_sftp, path.toUtf8().constData());
    if (!folder)
        return Result<QList<SftpEntry>>::failure(lastError(kCannotList.arg(path)));
    QList<SftpEntry> entries;
    while (sftp_attributes attributes = sftp_readdir(m_sftp, folder)) {
        entries.append(entryOf(attributes));
        sftp_attributes_free(attributes);
    }
    const bool complete = sftp_dir_eof(folder) == 1;
    sftp_closedir(folder);
    if (!complete)
        return Result<QList<SftpEntry>>::failure(lastError(kCannotList.arg(path)));
    return entries;
}

SftpEntry SftpService::entryOf(sftp_attributes attributes)
{
    return SftpEntry{QString::fromUtf8(attributes->name), attributes->size,
                     attributes->type == SSH_FILEXFER_TYPE_DIRECTORY, attributes->permissions,
                     QDateTime::fromSecsSinceEpoch(attributes->mtime)};
}

void SftpService::read(const QString &path, SftpFileRead::Chunk chunk, SftpFileRead::Done done)
{
    if (!m_sftp) {
        done(Status::failure(kNotOpen));
        return;
    }
    sftp_file file = nullptr;
    {
        BlockingScope blocking(m_session);
        file = sftp_open(m_sftp, path.toUtf8().constData(), O_RDONLY, 0);
    }
    if (!file) {
        done(Status::failure(lastError(kCannotOpen.arg(path))));
        return;
    }
    m_reads.push_back(std::make_unique<SftpFileRead>(file, std::move(chunk), std::move(done)));
}

void SftpService::advance()
{
    const auto finished = std::remove_if(m_reads.begin(), m_reads.end(),
                                         [this](const std::unique_ptr<SftpFileRead> &read) { return read->advance(m_session); });
    m_reads.erase(finished, m_reads.end());
}

void SftpService::failAll(const QString &reason)
{
    for (const std::unique_ptr<SftpFileRead> &read : m_reads)
        read->fail(reason);
    m_reads.clear();
}
