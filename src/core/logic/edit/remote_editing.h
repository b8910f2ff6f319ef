#pragma once

#include "core/common/observable_list.h"
#include "base/result.h"
#include "core/model/watch_files.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class SshConnection;

// Remote files edited through local working copies in "Ovrant_edit": the opening (download, backup, entry)
// and the one watch loop that uploads a copy once it has stayed unchanged for a second after a change.
// An upload writes a temporary file beside the remote one and renames it over it, so the remote file is
// never cut short; a failed upload is shown and tried again at the next change.
class RemoteEditing : public QObject
{
    Q_OBJECT

public:
    using Entry = std::shared_ptr<WatchFiles>;
    // Asks the user a yes/no question; the answer comes later.
    using Ask = std::function<void(const QString &question, std::function<void(bool)> answer)>;

    static constexpr qint64 kSizeLimit = 10240000;
    static constexpr int kWatchIntervalMs = 1000;
    static constexpr int kSettleMs = 1000;
    static constexpr char kWorkingFolder[] = "Ovrant_edit";
    static constexpr char kTooLargeTitle[] = "提示";
    static constexpr char kTooLargeText[] = "文件内容大于10M，请下载后打开";
    static constexpr char kUploadFailedTitle[] = "上传失败";
    static constexpr char kAskWritable[] = "远程文件 %1 的属主没有写权限。是否为属主加上写权限，再上传修改？";

    explicit RemoteEditing(ObservableList<Entry> &watchFiles, QObject *parent = nullptr);

    // How the permission question reaches the user; without one, no permission is changed.
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    static QString workingFolder();
    // The working copy of a remote file: a folder of its own per host and full path keeps two files of
    // one name apart, and the copy keeps the file's name, cleaned for Windows.
    static QString workingCopyOf(const QString &hostKey, const QString &serverPath);
    // The copy's path, ".bak" and yyyyMMddHHmm, so backups sort by time.
    static QString backupNameOf(const QString &localPath, const QDateTime &at);

    // Downloads the remote file into its working copy, keeps a backup and enters it in the list; done hears
    // the working copy, or why not (a file over the size limit is told with a toast and fails with no text).
    void editFile(const QString &sessionId, const QString &hostKey, const QPointer<SshConnection> &client,
                  const QString &serverPath, int mode, std::function<void(Result<QString>)> done);
    // Starts the watch loop once; later calls do nothing.
    void startWatching();
    // One pass over the list.
    void watchFilesFun();
    // The session has ended: its entries go with it.
    void endSession(const QString &sessionId);

private:
    void settleThenUpload(const Entry &entry);
    void upload(const Entry &entry, bool checkPermissions);
    void permissionStep(const Entry &entry, std::function<void()> then);
    void addWritePermission(const Entry &entry, quint32 permissions, std::function<void()> then);
    void sendCopy(const Entry &entry, std::function<void(Status)> done);
    void uploaded(const Entry &entry, const Status &sent, bool again);
    void addEntry(const QString &sessionId, const QPointer<SshConnection> &client, const QString &serverPath,
                  const QString &localPath, int mode);

    ObservableList<Entry> &m_files;
    QTimer m_loop;
    Ask m_ask;
};
