#pragma once

#include "base/result.h"
#include "core/ssh/transfer_progress.h"

#include <QString>

#include <functional>

class SftpService;

// A copy between a remote file and a local one, run where the SFTP service runs: the local file is read or
// written there too, so none of its bytes travel to another thread.
class SftpTransfer
{
public:
    using Done = std::function<void(Status outcome)>;

    static void download(SftpService &service, const QString &remotePath, const QString &localPath,
                         std::shared_ptr<TransferProgress> progress, Done done);
    // From offset on: the remote file keeps the bytes before it and the local file is read from there.
    static void upload(SftpService &service, const QString &localPath, const QString &remotePath, quint64 offset,
                       std::shared_ptr<TransferProgress> progress, Done done);
};
