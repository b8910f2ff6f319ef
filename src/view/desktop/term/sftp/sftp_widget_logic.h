#pragma once

#include "base/result.h"
#include "core/common/observable.h"
#include "core/ssh/sftp_entry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SshConnection;
class TermModel;
class RemoteEditing;
class TransferTasks;
struct TermSftp;

// What the SFTP panel does for the session it shows: the listing behind its path field, the moves between
// folders and the changes to remote entries. Every answer that comes back after the panel is gone is dropped.
class SftpWidgetLogic : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kRefreshIntervalUs = 300000;
    static constexpr int kNameMode = 0;
    static constexpr int kPathMode = 1;

    using Done = std::function<void(Status)>;
    // Monotonic microseconds.
    using Clock = std::function<qint64()>;

    SftpWidgetLogic(std::shared_ptr<TermModel> session, TransferTasks &tasks, QObject *parent = nullptr);

    TermSftp &sftp() const;
    const std::shared_ptr<TermModel> &session() const { return m_session; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // A failed listing leaves why in listingError, which the next load clears.
    void loadFiles(const QString &path);
    // False when a refresh came too soon after the last accepted one.
    bool refreshFiles();
    void navigateToFolder(const QString &name, int mode);
    // Enter in the path field.
    void navigateTyped(const QString &text);
    QString entryPath(const QString &name) const;

    void createFolder(const QString &name, Done done = {});
    void rename(const QString &name, const QString &newName, Done done);
    // A folder that holds more than "." and ".." is refused with a toast.
    void removes(const QString &name, bool isFolder, Done done);
    // The mode of the path, links followed; none when it cannot be read.
    void readMode(const QString &path, std::function<void(std::optional<quint32>)> done);
    void changeMode(const QString &path, const QString &digits, Done done = {});

    TransferTasks &transferTasks() const { return m_tasks; }
    // Why the shown folder could not be listed; empty while it could, or while it loads.
    Observable<QString> listingError;
    // Reads sftp_download_path into downloadPath and creates that folder, now and at each change
    // of the setting.
    void getConfig();
    QString &downloadPath() { return m_downloadPath; }
    // Uploads each local file into the folder of the path field, all at once.
    void upLoadFiles(const QStringList &paths);
    // Downloads the entry of the shown folder into downloadPath.
    void downFile(const QString &name);
    // Packs the local folder, uploads it into the folder of the path field and unpacks it there.
    void uploadFolderAsTarGz(const QString &fp);
    // Downloads the folder entry as one archive and unpacks it into downloadPath.
    void downFolder(const QString &name);
    // Downloads the entry of the shown folder into its working copy and enters it in the edited files;
    // done hears the working copy.
    void editFile(const QString &name, int mode, std::function<void(Result<QString>)> done);
    RemoteEditing &remoteEditing() const;
    // The code page the session speaks, empty for UTF-8.
    QByteArray sessionCodePage() const;
    // Dropped files upload one after another into the folder shown at the drop, dropped folders at once; a
    // path that is neither is skipped.
    void dropped(const QStringList &paths);

private:
    void follow();
    void takeDownloadPath();
    // The session's client while it has SFTP; else done hears why not.
    bool canUse(const Done &done) const;
    // Refreshes after a change that succeeded; reports one that failed.
    Done refreshingAfter(Done done);

    QPointer<SshConnection> client() const;
    static void uploadInTurn(const QPointer<TransferTasks> &tasks, const QPointer<SshConnection> &client,
                             QStringList files, const QString &remoteFolder);

    std::shared_ptr<TermModel> m_session;
    TransferTasks &m_tasks;
    QString m_downloadPath;
    Clock m_clock;
    std::optional<qint64> m_lastRefreshTime;
    // Only the answer of the newest load fills the list.
    quint64 m_loadGeneration = 0;
};
