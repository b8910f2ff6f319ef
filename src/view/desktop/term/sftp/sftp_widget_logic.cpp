/*
 * Keeps one session's SFTP folder and carries out the actions on it. The path and the listing live
 * in the session; entry names are joined to the current path when an action runs. Navigation sets
 * the path and calls refreshFiles, which drops calls that follow too closely and otherwise goes on
 * to loadFiles. Create, rename and delete reach the SSH connection once canUse agrees and come
 * back through refreshingAfter, while transfers become tasks in a shared list. Answers may arrive
 * after this object is gone, so callbacks check a QPointer first.
 */
#include "view/desktop/term/sftp/sftp_widget_logic.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/term_encodings.h"
#include "core/common/toast.h"
#include "core/logic/config/config_service_logic.h"
#include "core/common/file_util.h"
#include "core/logic/edit/remote_editing.h"
#include "core/logic/transfer/folder_transfers.h"
#include "core/logic/transfer/remote_shell.h"
#include "core/logic/transfer/transfer_runs.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "view/desktop/term/sftp/sftp_listing.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/sftp/sftp_permissions.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString kThrottled = QStringLiteral("刷新操作过于频繁，已忽略");
const QString kLoadFailed = QStringLiteral("Failed to load files: ");
const QString kNoSftp = QStringLiteral("the session has no SFTP connection");
const QString kDeleteFailedTitle = QStringLiteral("删除失败");
const QString kDeleteFailedText = QStringLiteral("该目录下存在文件，无法直接删除");
const QString kModeChanged = QStringLiteral("✅ 已修改权限为 ");
const QString kModeFailed = QStringLiteral("❌ 修改失败: ");
const QString kModeUnread = QStringLiteral("⚠️ 无法获取远程文件权限: ");
const QString kRunning = QStringLiteral("执行: ");
const QString kUploading = QStringLiteral("Uploading file: ");
const QString kUploadFailed = QStringLiteral("Failed to upload file: %1, error: %2");
const QString kDroppedFolder = QStringLiteral("📁 文件夹: %1 --- %2");
const QString kDroppedFile = QStringLiteral("📄 文件: %1 --- %2");
const QString kInvalidPath = QStringLiteral("⚠️ 无效路径: ");

QString lastSegment(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.section(QLatin1Char('/'), -1);
}

// A stopwatch that starts at the first call, so setting the system clock does not upset the
// refresh interval. Its first reading is near 0, so 0 could not stand for "not refreshed yet".
qint64 steadyMicros()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed() / 1000;
}

} // namespace

SftpWidgetLogic::SftpWidgetLogic(std::shared_ptr<TermModel> session, TransferTasks &tasks, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_tasks(tasks), m_clock(steadyMicros)
{
    connect(&m_session->currentDirectory, &ObservableBase::changed, this, &SftpWidgetLogic::follow);
    connect(&m_tasks, &TransferTasks::allDone, this, [this] { refreshFiles(); });
    // RemoteEditing is shared, so an upload counts here if it belongs to this session and lies
    // directly in the shown folder: /etc/hosts refreshes /etc but not /.
    connect(&remoteEditing(), &RemoteEditing::uploaded, this, [this](const QString &sessionId, const QString &serverPath) {
        if (sessionId == m_session->id && SftpListing::parentOf(serverPath) == sftp().sftpPathController.value())
            refreshFiles();
    });
}

TermSftp &SftpWidgetLogic::sftp() const
{
    return m_session->sftp;
}

void SftpWidgetLogic::loadFiles(const QString &path)
{
    // The old rows and the old error go first, so a failed load cannot leave another folder's
    // files in view.
    sftp().sftpFiles.clear();
    listingError.set({});
    // The number marks the latest load. If /a is asked for as 1 and /b as 2, a late answer for /a
    // finds 1 != 2 and is dropped. Raising it before canUse voids earlier loads even when this one
    // cannot start.
    const quint64 generation = ++m_loadGeneration;
    if (!canUse([this](const Status &why) { listingError.set(why.error()); }))
        return;
    QPointer self(this);
    m_session->sshClient->listFolder(path, [self, generation](Result<QList<SftpEntry>> listed) {
        if (!self || generation != self->m_loadGeneration)
            return;
        if (!listed) {
            qWarning().noquote() << kLoadFailed + listed.error();
            self->listingError.set(listed.error());
            return;
        }
        self->sftp().sftpFiles.assign(SftpListing::itemsOf(listed.value()));
    });
}

bool SftpWidgetLogic::refreshFiles()
{
    const qint64 now = m_clock();
    // An empty time lets the first refresh through. A refused call does not move the time, so a
    // steady stream of calls cannot put off refreshing for good. A call exactly one interval later
    // is still refused.
    if (m_lastRefreshTime && now - *m_lastRefreshTime <= kRefreshIntervalUs) {
        qInfo().noquote() << kThrottled;
        return false;
    }
    m_lastRefreshTime = now;
    loadFiles(sftp().sftpPathController.value());
    return true;
}

void SftpWidgetLogic::navigateToFolder(const QString &name, int mode)
{
    QString path = sftp().sftpPathController.value();
    // In path mode name is the whole path. Otherwise it is an entry: ".." in /var/log gives /var
    // and in / stays there, "." keeps the path, and other names are joined to it.
    if (mode == kPathMode)
        path = name;
    else if (name == QLatin1String(".."))
        path = path == QLatin1String("/") ? path : SftpListing::parentOf(path);
    else if (name != QLatin1String("."))
        path = entryPath(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    sftp().sftpPathController.set(path);
    refreshFiles();
}

void SftpWidgetLogic::navigateTyped(const QString &text)
{
    navigateToFolder(SftpListing::resolveTyped(sftp().sftpPathController.value(), text), kPathMode);
}

QString SftpWidgetLogic::entryPath(const QString &name) const
{
    return SftpListing::entryPath(sftp().sftpPathController.value(), name);
}

void SftpWidgetLogic::createFolder(const QString &name, Done done)
{
    if (!canUse(done))
        return;
    m_session->sshClient->makeFolder(entryPath(name), refreshingAfter(std::move(done)));
}

void SftpWidgetLogic::rename(const QString &name, const QString &newName, Done done)
{
    if (!canUse(done))
        return;
    const QString from = entryPath(name);
    const QString to = entryPath(newName);
    qInfo().noquote() << from << to;
    m_session->sshClient->rename(from, to, refreshingAfter(std::move(done)));
}

void SftpWidgetLogic::removes(const QString &name, bool isFolder, Done done)
{
    if (!canUse(done))
        return;
    const QString path = entryPath(name);
    SshConnection *client = m_session->sshClient;
    if (!isFolder) {
        client->removeFile(path, refreshingAfter(std::move(done)));
        return;
    }
    QPointer self(this);
    Done after = refreshingAfter(done);
    client->listFolder(path, [self, path, done, after](Result<QList<SftpEntry>> listed) {
        if (!self)
            return;
        if (!listed)
            return after(Status::failure(listed.error()));
        // Two entries are let through because a listing may hold "." and ".."; one file more makes
        // 3 and the removal is refused. The toast has told the user already, so done is called
        // directly and not through after, which would report the failure again.
        if (listed.value().size() > 2) {
            Toast::show(kDeleteFailedTitle, kDeleteFailedText, Toast::Kind::Warning);
            if (done)
                done(Status::failure(kDeleteFailedText));
            return;
        }
        // The connection may have gone while the folder was being listed.
        if (self->canUse(after))
            self->m_session->sshClient->removeFolder(path, after);
    });
}

void SftpWidgetLogic::readMode(const QString &path, std::function<void(std::optional<quint32>)> done)
{
    // Without a connection done runs before readMode returns, so callers must not count on a later
    // call.
    if (!canUse({})) {
        done(std::nullopt);
        return;
    }
    QPointer self(this);
    m_session->sshClient->stat(path, [self, done](Result<SftpEntry> attributes) {
        if (!self)
            return;
        if (!attributes) {
            qWarning().noquote() << kModeUnread + attributes.error();
            return done(std::nullopt);
        }
        if (attributes.value().permissions == 0)
            return done(std::nullopt);
        done(attributes.value().permissions);
    });
}

void SftpWidgetLogic::changeMode(const QString &path, const QString &digits, Done done)
{
    const QString command = SftpPermissions::chmodCommand(digits, path);
    qInfo().noquote() << kRunning + command;
    const auto finish = [digits, done](const Status &status) {
        if (status)
            Toast::show(QString(), kModeChanged + digits, Toast::Kind::Success);
        else
            Toast::show(QString(), kModeFailed + status.error(), Toast::Kind::Error);
        if (done)
            done(status);
    };
    QPointer self(this);
    // The mode is changed by a shell command and not by an SFTP call, so a missing SFTP channel is
    // not checked for here. The listing is not reloaded afterwards.
    RemoteShell::run(m_session->sshClient, command, [self, finish](const Status &changed) {
        if (self)
            finish(changed);
    });
}

void SftpWidgetLogic::follow()
{
    const QString directory = m_session->currentDirectory.value();
    qInfo().noquote() << directory;
    // Read at each directory change, so switching the setting needs no reconnect; a setting that
    // cannot be read counts as off.
    const Result<bool> autoFollow = Locator::get<ConfigServiceLogic>().state.values.read(config_key::sftpAutoFollow);
    if (autoFollow && autoFollow.value())
        navigateToFolder(directory, kPathMode);
}

// On false, done has already been given the failure and the caller just returns; on true, done is
// untouched and still owed an answer.
bool SftpWidgetLogic::canUse(const Done &done) const
{
    if (m_session->sshClient && m_session->hasSftp)
        return true;
    if (done)
        done(Status::failure(kNoSftp));
    return false;
}

// Wraps done for changes on the server: success asks for a refresh before done runs, failure is
// reported and leaves the listing alone. Once this object is gone done is not called either, so it
// must not be relied on for cleaning up.
SftpWidgetLogic::Done SftpWidgetLogic::refreshingAfter(Done done)
{
    QPointer self(this);
    return [self, done = std::move(done)](Status status) {
        if (!self)
            return;
        if (status)
            self->refreshFiles();
        else
            ErrorHook::report(status.error());
        if (done)
            done(status);
    };
}

// Gives null without SFTP, so transfers get no connection instead of one they cannot use. The
// QPointer also turns null if the connection is destroyed later.
QPointer<SshConnection> SftpWidgetLogic::client() const
{
    return m_session->hasSftp ? m_session->sshClient : nullptr;
}

void SftpWidgetLogic::getConfig()
{
    const Observable<QString> &setting =
        Locator::get<ConfigServiceLogic>().state.values.observe(config_key::sftpDownloadPath);
    // UniqueConnection lets getConfig be called again without doubling the slot. The signal
    // reports later changes, so the present value is taken by hand.
    connect(&setting, &ObservableBase::changed, this, &SftpWidgetLogic::takeDownloadPath, Qt::UniqueConnection);
    takeDownloadPath();
}

// A setting that holds no text is reported and leaves the folder as it was.
void SftpWidgetLogic::takeDownloadPath()
{
    const Result<QString> path = Locator::get<ConfigServiceLogic>().state.values.read(config_key::sftpDownloadPath);
    if (!path)
        return ErrorHook::report(path.error());
    m_downloadPath = path.value();
    if (Status made = FileUtil::ensureDirectoryExists(m_downloadPath); !made)
        ErrorHook::report(made.error());
}

void SftpWidgetLogic::upLoadFiles(const QStringList &paths)
{
    // Starts file after file without waiting for one to end, unlike uploadInTurn.
    for (const QString &path : paths) {
        qInfo().noquote() << kUploading + path;
        auto task = std::make_shared<FileManager>(path, sftp().sftpPathController.value(),
                                                  client(),
                                                  TransferDirection::kUpload);
        m_tasks.add(task);
        TransferRuns::updateFile(m_tasks, task);
    }
}

void SftpWidgetLogic::downFile(const QString &name)
{
    auto task = std::make_shared<FileManager>(name, entryPath(name), client(),
                                              TransferDirection::kDownload);
    m_tasks.add(task);
    TransferRuns::downFile(m_tasks, task, m_downloadPath);
}

void SftpWidgetLogic::uploadFolderAsTarGz(const QString &fp)
{
    QPointer self(this);
    FolderTransfers::upload(m_tasks, client(), fp, sftp().sftpPathController.value(), [self] {
        if (self)
            self->refreshFiles();
    });
}

void SftpWidgetLogic::downFolder(const QString &name)
{
    FolderTransfers::download(m_tasks, client(), entryPath(name), m_downloadPath);
}

void SftpWidgetLogic::dropped(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo dropped(path);
        // Folders start as they are met, while plain files are collected and go up one at a time
        // after the loop. What is neither, such as a path that no longer exists, is logged and
        // skipped.
        if (dropped.isDir()) {
            qInfo().noquote() << kDroppedFolder.arg(lastSegment(path), path);
            uploadFolderAsTarGz(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
        } else if (!dropped.isFile()) {
            qInfo().noquote() << kInvalidPath + path;
        } else {
            qInfo().noquote() << kDroppedFile.arg(lastSegment(path), path);
            files.append(path);
        }
    }
    uploadInTurn(&m_tasks, client(), files, sftp().sftpPathController.value());
}

// Uploads the first file and hands the rest to the next call: with a, b and c it runs a, then b
// with c left, then c. It uses no SftpWidgetLogic object, so the queue can go on after the panel
// is closed, and it keeps to the folder shown at the drop.
void SftpWidgetLogic::uploadInTurn(const QPointer<TransferTasks> &tasks, const QPointer<SshConnection> &client,
                                   QStringList files, const QString &remoteFolder)
{
    if (!tasks || files.isEmpty())
        return;
    auto task = std::make_shared<FileManager>(files.takeFirst(), remoteFolder, client, TransferDirection::kUpload);
    tasks->add(task);
    // The next file follows once this one has ended, whatever became of it.
    auto next = std::make_shared<QList<QMetaObject::Connection>>();
    // Besides holding the two connections, next tells whether this file has been dealt with. It is
    // emptied before the next upload starts, so a change of status followed by one of error starts
    // one file and not two. Until then the captured task is kept alive.
    const auto onChange = [tasks, client, task, files, remoteFolder, next] {
        const int status = task->status.value();
        // Paused counts as ended so that it does not hold up the rest; resuming that file later
        // starts no further one from here.
        const bool ended = status == TransferStatus::kDone || status == TransferStatus::kCancelled ||
                           status == TransferStatus::kPaused || !task->error.value().isEmpty();
        if (!ended || next->isEmpty())
            return;
        for (const QMetaObject::Connection &connection : std::exchange(*next, {}))
            QObject::disconnect(connection);
        uploadInTurn(tasks, client, files, remoteFolder);
    };
    next->append(QObject::connect(&task->status, &ObservableBase::changed, tasks.data(), onChange));
    next->append(QObject::connect(&task->error, &ObservableBase::changed, tasks.data(), onChange));
    // Started after connecting, as a task that fails right away would otherwise end unseen and
    // stall the queue.
    TransferRuns::updateFile(*tasks, task);
}

RemoteEditing &SftpWidgetLogic::remoteEditing() const
{
    return Locator::getOrPut<RemoteEditing>(Locator::getOrPut<TermLogic>().state.watchFiles);
}

void SftpWidgetLogic::editFile(const QString &name, int mode, std::function<void(Result<QString>)> done)
{
    const HostModel &host = *m_session->host;
    const QString hostKey = QStringLiteral("%1@%2:%3").arg(host.username, host.ipAddress).arg(host.port);
    QPointer self(this);
    remoteEditing().editFile(m_session->id, hostKey, client(), entryPath(name), mode, sessionCodePage(),
                             [self, done](Result<QString> copy) {
        if (self)
            done(std::move(copy));
    });
}

// The result is empty when the session has no host, its encoding is not in the table, or the table
// has no code page for it.
QByteArray SftpWidgetLogic::sessionCodePage() const
{
    if (!m_session->host)
        return {};
    const std::optional<int> index = TermEncodings::indexOf(m_session->host->encoding);
    const char *codePage = index ? TermEncodings::kEntries[*index].codePage : nullptr;
    return codePage ? QByteArray(codePage) : QByteArray();
}
