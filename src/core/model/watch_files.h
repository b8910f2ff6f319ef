#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

class SshConnection;

namespace EditMode {
inline constexpr int kDefaultProgram = 0;
inline constexpr int kInternalEditor = 1;
} // namespace EditMode

// One remote file edited through a local working copy. It belongs to the session it was opened from and
// uploads through that session's connection only.
struct WatchFiles
{
    QString serverPath;
    QString localPath;
    int type = EditMode::kDefaultProgram;
    QDateTime lastModified;
    bool isUploading = false;
    bool needsUpload = false;
    // The session the file came from, and its connection; an entry whose connection is gone ends.
    QString sessionId;
    QPointer<SshConnection> client;
    // Why the last upload failed or did not happen; empty after one that succeeded.
    QString uploadError;
    // The code page of the session the file came from; empty for UTF-8. The editor tries it on the copy.
    QByteArray codePage;
    // The copy's modification time when it last matched the server (downloaded or uploaded): a copy whose
    // time differs holds changes the server has not seen.
    QDateTime syncedModified;

    QString toString() const;
};
