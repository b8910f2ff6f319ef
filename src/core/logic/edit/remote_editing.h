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

// Remote files edited through local working copies in the user's private folder: the opening (download,
// backup, entry) and the one watch loop that uploads a copy once it has stayed unchanged for a second after
// a change. An upload changes the remote file's content and nothing else (SshConnection::saveFile); a failed
// upload is shown and tried again at the next change.
class RemoteEditing : public QObject
{
    Q_OBJECT

public:
    using Entry = std::shared_ptr<WatchFiles>;
    // Asks the user a yes/no question; the answer comes later.
    using Ask = std::function<void(const QString &title, const QString &question, std::function<void(bool)> answer)>;

    static constexpr qint64 kSizeLimit = 10240000;
    static constexpr int kWatchIntervalMs = 1000;
    static constexpr int kSettleMs = 1000;
    static constexpr char kWorkingFolder[] = "edit";
    static constexpr char kTooLargeTitle[] = "提示";
    static constexpr char kTooLargeText[] = "文件内容大于10M，请下载后打开";
    static constexpr char kUploadFailedTitle[] = "上传失败";
    static constexpr char kAskWritableTitle[] = "修改权限";
    static constexpr char kAskWritable[] = "远程文件 %1 的属主没有写权限。是否为属主加上写权限，再上传修改？";
    static constexpr char kNotWritable[] = "未上传：远程文件的属主没有写权限";
    static constexpr char kAskReplaceTitle[] = "未上传的修改";
    static constexpr char kAskReplace[] = "%1 的工作副本还有未上传的修改。重新下载会覆盖这些修改，是否继续？";

    explicit RemoteEditing(ObservableList<Entry> &watchFiles, QObject *parent = nullptr);

    // How questions reach the user; without one, every question is answered no.
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    // The private folder that holds the working copies, made when missing.
    static Result<QString> workingFolder();
    // The working copy of a remote file in the folder: a folder of its own per host and full path keeps two
    // files of one name apart, and the copy keeps the file's name, cleaned for Windows.
    static QString workingCopyOf(const QString &folder, const QString &hostKey, const QString &serverPath);
    // The copy's path, ".bak" and yyyyMMddHHmm, so backups sort by time.
    static QString backupNameOf(const QString &localPath, const QDateTime &at);

    // Downloads the remote file into its working copy, keeps a backup and enters it in the list; done hears
    // the working copy, or why not (a file over the size limit is told with a toast and fails with no text).
    // A copy that holds changes not yet uploaded is replaced only when the user agrees; else it opens as it is.
    void editFile(const QString &sessionId, const QString &hostKey, const QPointer<SshConnection> &client,
                  const QString &serverPath, int mode, const QByteArray &codePage,
                  std::function<void(Result<QString>)> done);
    // Starts the watch loop once; later calls do nothing.
    void startWatching();
    // One pass over the list.
    void watchFilesFun();
    // The session has ended: its entries go with it.
    void endSession(const QString &sessionId);

signals:
    // A working copy reached its remote file.
    void uploaded(const QString &sessionId, const QString &serverPath);

private:
    Entry entryOf(const QString &localPath) const;
    static bool holdsChanges(const Entry &entry);
    static bool differsFromLastDownload(const QString &localPath);
    void download(const QString &sessionId, const QPointer<SshConnection> &client, const QString &serverPath,
                  const QString &localPath, int mode, const QByteArray &codePage,
                  const std::function<void(Result<QString>)> &done);
    void settleThenUpload(const Entry &entry);
    void upload(const Entry &entry, bool checkPermissions);
    void permissionStep(const Entry &entry, std::function<void(bool writable)> then);
    void askWritable(const Entry &entry, quint32 permissions, std::function<void(bool writable)> then);
    void afterUpload(const Entry &entry, const Status &sent, const QDateTime &sentModified, bool first);
    // A second upload follows when the copy changed during the first.
    void endUpload(const Entry &entry, bool first);
    void addEntry(const QString &sessionId, const QPointer<SshConnection> &client, const QString &serverPath,
                  const QString &localPath, int mode, const QByteArray &codePage);
    void ask(const char *title, const QString &question, std::function<void(bool)> answer);

    ObservableList<Entry> &m_files;
    QTimer m_loop;
    Ask m_ask;
};
