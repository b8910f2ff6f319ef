#pragma once

#include "base/result.h"
#include "core/common/observable.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class SshConnection;

namespace TransferStatus {
inline constexpr int kWaiting = -1;
inline constexpr int kRunning = 0;
inline constexpr int kPaused = 1;
inline constexpr int kDone = 2;
inline constexpr int kCancelled = 3;
inline constexpr int kPacking = 4;
// A downloaded folder's archive is being unpacked here.
inline constexpr int kUnpacking = 5;
} // namespace TransferStatus

namespace TransferDirection {
inline constexpr int kUpload = 0;
inline constexpr int kDownload = 1;
} // namespace TransferDirection

// One transfer task of the application-wide list: an upload of a local file into a remote folder, or a
// download of a remote file. The observable fields redraw its row. Nothing of it is stored.
class FileManager
{
public:
    FileManager(QString localPath, QString remotePath, QPointer<SshConnection> client, int direction);
    FileManager(const FileManager &) = delete;
    FileManager &operator=(const FileManager &) = delete;

    bool isUpload() const { return direction == TransferDirection::kUpload; }
    bool isFinished() const { return status.value() == TransferStatus::kDone; }
    // transferred and percent together; percent stays 0 while the size is unknown.
    void setTransferred(qint64 bytes);

    Observable<QString> localPath;
    Observable<QString> remotePath;
    const int direction;
    Observable<qint64> transferred{0};
    Observable<int> status{TransferStatus::kWaiting};
    // The session's client the task was made with; gone once that connection is.
    const QPointer<SshConnection> client;
    Observable<qint64> totalSize{-1};
    Observable<double> percent{0.0};
    Observable<QString> fileName;
    Observable<int> isFolder{0};
    Observable<QString> folderName;
    // Bytes per second of the running transfer, 0 while nothing flows.
    Observable<qint64> speed{0};
    // Why the last run failed; empty while it has not.
    Observable<QString> error;
    // What went wrong without spoiling the transfer (a file that changed while the host packed it).
    Observable<QString> warning;

    // Where a download's bytes gather until it is complete; empty before its run has one.
    QString partPath;

    // What follows the upload once its bytes are on the host (a folder is unpacked there). It stays with the
    // task until the upload ends for good, so a resumed run ends as the first would have.
    std::function<void(Status)> afterUpload;

    // The run under way: setting its token stops it at the next chunk. A new run gets a new token, so the
    // answers of an old one are known by theirs.
    std::shared_ptr<std::atomic_bool> runToken;
};
