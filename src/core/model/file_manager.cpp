/*
 * Sets up a transfer task and keeps its progress figures in step.
 */
#include "core/model/file_manager.h"

#include <QFileInfo>

#include <cmath>

FileManager::FileManager(QString localPath_, QString remotePath_, QPointer<SshConnection> client_, int direction_)
    : localPath(std::move(localPath_)), remotePath(std::move(remotePath_)), direction(direction_), client(std::move(client_))
{
    // The name comes from the source side, read from the members because the parameters have been
    // moved from.
    const QString named = direction == TransferDirection::kUpload ? localPath.value() : remotePath.value();
    fileName.set(QFileInfo(named).fileName());
}

void FileManager::setTransferred(qint64 bytes)
{
    transferred.set(bytes);
    const qint64 total = totalSize.value();
    // An unknown (-1) or zero size leaves percent alone and avoids dividing by zero. Two decimals
    // are kept: 1 of 3 bytes gives 33.33.
    if (total > 0)
        percent.set(std::round(double(bytes) / double(total) * 10000.0) / 100.0);
}
