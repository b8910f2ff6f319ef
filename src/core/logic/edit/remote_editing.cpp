/*
 * Keeps local working copies of server files and sends them back when they change on disk.
 * editFile() picks the copy's path, asks before unsent changes are overwritten, downloads the file
 * and enters it in the watch list. After startWatching() a timer polls the modification times; a
 * changed copy passes through settleThenUpload(), upload(), permissionStep() and afterUpload(),
 * and endUpload() closes the round. The entry's isUploading and needsUpload keep rounds for one
 * file from overlapping. Answers arrive later through callbacks, so this object and the connection
 * are checked again before use.
 */
#include "core/logic/edit/remote_editing.h"

#include "core/common/file_util.h"
#include "core/common/toast.h"
#include "core/common/windows_file_name.h"
#include "core/logic/transfer/remote_shell.h"
#include "core/ssh/ssh_connection.h"
#include "platform/file_durability.h"
#include "platform/file_privacy.h"
#include "platform/private_folder.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr quint32 kOwnerWrite = 0200;
constexpr quint32 kPermissionBits = 07777;
constexpr int kKeyLength = 12;
const QString kNoConnection = QStringLiteral("the session's connection is closed");
const QString kMissing = QStringLiteral("File does not exist: ");
const QString kChanged = QStringLiteral("File changed: ");
const QString kBusy = QStringLiteral("当前文件正在上传，标记需要再次上传");
const QString kChangedAgain = QStringLiteral("文件在等待期间再次修改，跳过这次上传");
const QString kUploadedText = QStringLiteral("✅ 上传完成: ");
const QString kUploadFailed = QStringLiteral("❌ 上传失败: ");
const QString kUploadAgain = QStringLiteral("检测到本次上传期间发生新的修改，重新触发上传");
const QString kCheckingPermissions = QStringLiteral("远程文件存在，检查权限...");
const QString kOwnerMayWrite = QStringLiteral("✅ 远程文件属主已有写权限，无需修改");
const QString kOwnerMayNotWrite = QStringLiteral("⚠️ 文件属主不可写，检查当前SSH用户UID...");
const QString kUids = QStringLiteral("远程文件UID=%1, 当前SSH用户(uid=%2)");
const QString kSaved = QStringLiteral("%1 saved: %2");

QString wayOf(SftpSave::Way way)
{
    switch (way) {
    case SftpSave::Way::Created:
        return QStringLiteral("created");
    case SftpSave::Way::Replaced:
        return QStringLiteral("replaced by rename");
    case SftpSave::Way::InPlace:
        return QStringLiteral("written in place");
    }
    return {};
}
const QString kPermissionFailed = QStringLiteral("⚠️ 获取远程文件权限失败: ");
const QString kPartSuffix = QStringLiteral(".part");

QDateTime modifiedOf(const QString &path)
{
    // A new QFileInfo for each call, since a kept one may answer from its cache and miss an edit.
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

// Only prepares the timer; edits go unnoticed until startWatching().
RemoteEditing::RemoteEditing(ObservableList<Entry> &watchFiles, QObject *parent) : QObject(parent), m_files(watchFiles)
{
    m_loop.setInterval(kWatchIntervalMs);
    connect(&m_loop, &QTimer::timeout, this, &RemoteEditing::watchFilesFun);
}

Result<QString> RemoteEditing::workingFolder()
{
    return PrivateFolder::ensure(QString::fromLatin1(kWorkingFolder));
}

QString RemoteEditing::workingCopyOf(const QString &folder, const QString &hostKey, const QString &serverPath)
{
    // Host and full path both go into the key, so files of the same name from two servers or
    // folders stay apart, while the same file finds its earlier copy again. The line break
    // separates the two parts: without it "a" with "b/c" and "ab" with "/c" would hash alike.
    // Twelve hex digits keep 48 bits of the hash.
    const QByteArray key = QCryptographicHash::hash((hostKey + QLatin1Char('\n') + serverPath).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(kKeyLength);
    const QString name = WindowsFileName::sanitizeWindowsFileName(serverPath.section(QLatin1Char('/'), -1));
    return QDir(folder).filePath(QString::fromLatin1(key) + QLatin1Char('/') + name);
}

QString RemoteEditing::backupNameOf(const QString &localPath, const QDateTime &at)
{
    // Year first and fixed in width, so that sorting by name is sorting by time;
    // differsFromLastDownload() depends on this.
    return localPath + QStringLiteral(".bak") + at.toString(QStringLiteral("yyyyMMddHHmm"));
}

RemoteEditing::Entry RemoteEditing::entryOf(const QString &localPath) const
{
    for (const Entry &entry : m_files.value())
        if (entry->localPath == localPath)
            return entry;
    return nullptr;
}

bool RemoteEditing::holdsChanges(const Entry &entry)
{
    // syncedModified is the time of the content last known to be on the server. lastModified would
    // not do, as the watch loop moves it on before an upload has succeeded. Any difference counts,
    // so a copy put back with an older time is a change too; a missing copy holds none.
    return entry && QFileInfo::exists(entry->localPath) && modifiedOf(entry->localPath) != entry->syncedModified;
}

// A copy no entry follows (its session ended, or the program did) is compared with its last download, the
// newest backup: where they differ, or no backup is left, it may hold what never reached the server.
bool RemoteEditing::differsFromLastDownload(const QString &localPath)
{
    const QFileInfo copy(localPath);
    if (!copy.exists())
        return false;
    const QString prefix = copy.fileName() + QStringLiteral(".bak");
    // Sorted by name, the newest backup comes last.
    QStringList backups = copy.dir().entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    if (backups.isEmpty())
        return true;
    QFile last(copy.dir().filePath(backups.last()));
    QFile current(localPath);
    // An unreadable file counts as different, which leads to a question instead of a silent
    // overwrite.
    if (!last.open(QIODevice::ReadOnly) || !current.open(QIODevice::ReadOnly))
        return true;
    return last.readAll() != current.readAll();
}

void RemoteEditing::ask(const char *title, const QString &question, std::function<void(bool)> answer)
{
    // Without a handler the answer is no, given at once: editFile() then keeps the local copy, and
    // askWritable() leaves the remote mode alone.
    if (!m_ask)
        return answer(false);
    m_ask(QString::fromUtf8(title), question, std::move(answer));
}

// done receives the path of the working copy or an error. It may run before this method returns,
// for instance when the folder cannot be made.
void RemoteEditing::editFile(const QString &sessionId, const QString &hostKey, const QPointer<SshConnection> &client,
                             const QString &serverPath, int mode, const QByteArray &codePage,
                             std::function<void(Result<QString>)> done)
{
    const Result<QString> folder = workingFolder();
    if (!folder)
        return done(Result<QString>::failure(folder.error()));
    const QString localPath = workingCopyOf(folder.value(), hostKey, serverPath);
    if (Status made = FileUtil::ensureDirectoryExists(QFileInfo(localPath).path()); !made)
        return done(Result<QString>::failure(made.error()));
    FilePrivacy::restrictFolder(QFileInfo(localPath).path());
    if (!client)
        return done(Result<QString>::failure(kNoConnection));
    // A followed copy is judged by its times; for one without an entry only the contents can tell.
    const Entry entry = entryOf(localPath);
    if (entry ? !holdsChanges(entry) : !differsFromLastDownload(localPath))
        return download(sessionId, client, serverPath, localPath, mode, codePage, done);
    QPointer self(this);
    ask(kAskReplaceTitle, QString::fromUtf8(kAskReplace).arg(serverPath),
        [self, sessionId, client, serverPath, localPath, mode, codePage, done](bool replace) {
            if (!self)
                return;
            // Declining is not an error: the caller gets the copy as it stands.
            if (!replace)
                return done(localPath);
            self->download(sessionId, client, serverPath, localPath, mode, codePage, done);
        });
}

// Runs as a chain of stat, download into the partial file, swap, backup and entry, each step
// starting only after the one before has answered. A failed transfer leaves an existing working
// copy untouched.
void RemoteEditing::download(const QString &sessionId, const QPointer<SshConnection> &client, const QString &serverPath,
                             const QString &localPath, int mode, const QByteArray &codePage,
                             const std::function<void(Result<QString>)> &done)
{
    if (!client)
        return done(Result<QString>::failure(kNoConnection));
    QPointer self(this);
    client->stat(serverPath, [self, sessionId, client, serverPath, localPath, mode, codePage, done](Result<SftpEntry> found) {
        if (!self)
            return;
        if (!found)
            return done(Result<QString>::failure(found.error()));
        // Checked on the stat result, before any content is fetched.
        if (qint64(found.value().size) > kSizeLimit) {
            Toast::show(QString::fromUtf8(kTooLargeTitle), QString::fromUtf8(kTooLargeText), Toast::Kind::Warning);
            // The toast has already given the reason, so the failure carries no text of its own.
            return done(Result<QString>::failure(QString()));
        }
        // Tested again, as the connection may have gone since the request was made.
        if (!client)
            return done(Result<QString>::failure(kNoConnection));
        const QString part = localPath + kPartSuffix;
        // Made private before a byte arrives; the download writes into the file as it is.
        if (QFile made(part); made.open(QIODevice::WriteOnly))
            PrivateFolder::restrictFile(part);
        client->download(serverPath, part, [](qint64) {}, [self, sessionId, client, serverPath, localPath, part, mode, codePage, done](Status received) {
            if (!self)
                return;
            if (!received) {
                QFile::remove(part);
                return done(Result<QString>::failure(received.error()));
            }
            // Up to here an earlier copy still has its old content; only a completed download
            // takes its place.
            if (Status moved = FileDurability::replace(part, localPath); !moved)
                return done(Result<QString>::failure(moved.error()));
            // A second copy of what the server sent. Later, when no entry follows the file any
            // more, differsFromLastDownload() compares the working copy with it.
            const QString backup = backupNameOf(localPath, QDateTime::currentDateTime());
            FileUtil::copyFile(localPath, backup);
            PrivateFolder::restrictFile(backup);
            // Entered before done() runs, so the recorded time is that of the download and not of
            // a first edit.
            self->addEntry(sessionId, client, serverPath, localPath, mode, codePage);
            done(localPath);
        });
    });
}

void RemoteEditing::addEntry(const QString &sessionId, const QPointer<SshConnection> &client, const QString &serverPath,
                             const QString &localPath, int mode, const QByteArray &codePage)
{
    const QDateTime downloaded = modifiedOf(localPath);
    // The fresh download is what the server holds: the watch loop must not take it for an edit.
    if (const Entry known = entryOf(localPath)) {
        known->lastModified = downloaded;
        known->syncedModified = downloaded;
        return;
    }
    auto entry = std::make_shared<WatchFiles>();
    entry->serverPath = serverPath;
    entry->localPath = localPath;
    entry->type = mode;
    // Equal times mean that nothing waits to be sent: holdsChanges() stays false until the file's
    // time moves.
    entry->lastModified = downloaded;
    entry->syncedModified = downloaded;
    entry->sessionId = sessionId;
    entry->client = client;
    entry->codePage = codePage;
    qInfo().noquote() << entry->toString();
    m_files.append(entry);
    // Connected once for each new entry, so endSession() can run several times for one connection;
    // the later runs find nothing left to remove.
    if (client)
        connect(client, &QObject::destroyed, this, [this, sessionId] { endSession(sessionId); });
}

void RemoteEditing::startWatching()
{
    // start() on a running timer would begin the interval anew, so repeated calls could keep
    // pushing the next check back.
    if (!m_loop.isActive())
        m_loop.start();
}

void RemoteEditing::endSession(const QString &sessionId)
{
    QList<Entry> kept;
    // Entries whose connection is gone are dropped too, whichever session they belong to. An
    // upload under way holds its own shared pointer, so its entry outlives the removal.
    for (const Entry &entry : m_files.value())
        if (entry->sessionId != sessionId && entry->client)
            kept.append(entry);
    if (kept.size() != m_files.size())
        m_files.assign(std::move(kept));
}

void RemoteEditing::watchFilesFun()
{
    for (const Entry &entry : m_files.value()) {
        if (!entry->client)
            continue;
        // The entry stays, so a copy that an editor deletes and writes anew is picked up on a
        // later pass.
        if (!QFileInfo::exists(entry->localPath)) {
            qInfo().noquote() << kMissing + entry->localPath;
            continue;
        }
        const QDateTime modified = modifiedOf(entry->localPath);
        if (modified <= entry->lastModified)
            continue;
        qInfo().noquote() << kChanged + entry->localPath;
        // Noted before the branch below, so the next pass does not report the same change again.
        // While a round is running, needsUpload is what remembers it.
        entry->lastModified = modified;
        if (entry->isUploading) {
            entry->needsUpload = true;
            qInfo().noquote() << kBusy;
            continue;
        }
        settleThenUpload(entry);
    }
}

void RemoteEditing::settleThenUpload(const Entry &entry)
{
    // Set for the waiting time as well, or the next pass could start a second round for the same
    // file.
    entry->isUploading = true;
    QPointer self(this);
    QTimer::singleShot(kSettleMs, this, [self, entry] {
        // The file was written again after the loop last looked. lastModified is left behind on
        // purpose: the next pass sees the newer time and starts a new wait, so a file still being
        // written is not sent half done.
        if (modifiedOf(entry->localPath) > entry->lastModified) {
            qInfo().noquote() << kChangedAgain;
            entry->isUploading = false;
            return;
        }
        self->upload(entry, true);
    });
}

// checkPermissions marks the first round and travels on as first. The repeat round from
// endUpload() passes false, so the user is not asked again and no third round follows from it.
void RemoteEditing::upload(const Entry &entry, bool checkPermissions)
{
    QPointer self(this);
    const auto send = [self, entry, checkPermissions](bool writable) {
        if (!self)
            return;
        // syncedModified is not touched, so holdsChanges() still reports the copy as unsent and
        // editFile() asks before replacing it.
        if (!writable) {
            entry->uploadError = QString::fromUtf8(kNotWritable);
            qInfo().noquote() << entry->uploadError + QStringLiteral(": ") + entry->serverPath;
            return self->endUpload(entry, checkPermissions);
        }
        if (!entry->client)
            return self->afterUpload(entry, Status::failure(kNoConnection), {}, checkPermissions);
        // Read before the transfer starts. An edit made while it runs gets a later time and still
        // counts as unsent; a time read afterwards would pass that edit off as synced.
        const QDateTime sentModified = modifiedOf(entry->localPath);
        entry->client->saveFile(entry->localPath, entry->serverPath,
                                [self, entry, sentModified, checkPermissions](Result<SftpSave::Way> saved) {
                                    if (!self)
                                        return;
                                    if (saved)
                                        qInfo().noquote() << kSaved.arg(entry->serverPath, wayOf(saved.value()));
                                    self->afterUpload(entry, saved ? Status() : Status::failure(saved.error()),
                                                      sentModified, checkPermissions);
                                });
    };
    if (checkPermissions)
        permissionStep(entry, send);
    else
        send(true);
}

void RemoteEditing::afterUpload(const Entry &entry, const Status &sent, const QDateTime &sentModified, bool first)
{
    if (sent) {
        entry->uploadError.clear();
        entry->syncedModified = sentModified;
        qInfo().noquote() << kUploadedText + entry->serverPath;
        emit uploaded(entry->sessionId, entry->serverPath);
    } else {
        // The failure alone causes no retry, because lastModified has already moved on. The next
        // change to the file does, or one noted in needsUpload during the first round.
        entry->uploadError = sent.error();
        qWarning().noquote() << kUploadFailed + sent.error();
        Toast::show(QString::fromUtf8(kUploadFailedTitle), entry->serverPath + QStringLiteral(": ") + sent.error(),
                    Toast::Kind::Error);
    }
    endUpload(entry, first);
}

void RemoteEditing::endUpload(const Entry &entry, bool first)
{
    // The round changed fields inside a shared entry, which is no change to the list itself, hence
    // the explicit refresh.
    m_files.refresh();
    if (first && entry->needsUpload) {
        qInfo().noquote() << kUploadAgain;
        // Cleared before the repeat round, while isUploading stays set across both, so the watch
        // loop does not start another one beside it.
        entry->needsUpload = false;
        return upload(entry, false);
    }
    entry->isUploading = false;
}

// Decides whether the upload goes ahead and hands the answer to then. Doubt counts as yes: with no
// connection, no stat result, no permissions or no readable uid, the upload is tried and reports
// its own failure. Only askWritable() can answer no.
void RemoteEditing::permissionStep(const Entry &entry, std::function<void(bool)> then)
{
    if (!entry->client)
        return then(true);
    QPointer self(this);
    entry->client->stat(entry->serverPath, [self, entry, then](Result<SftpEntry> found) {
        // A remote file that is not there is made by the upload.
        if (!self || !found)
            return then(true);
        qInfo().noquote() << kCheckingPermissions;
        // Drops the file type bits: 0100444 becomes 0444, which lacks 0200 and leads on to the
        // owner check, while 0644 has it and passes.
        const quint32 permissions = found.value().permissions & kPermissionBits;
        // Tests the raw value and not the masked one, so a file of mode 0000 that carries type
        // bits is still looked into.
        if (found.value().permissions == 0)
            return then(true);
        if (permissions & kOwnerWrite) {
            qInfo().noquote() << kOwnerMayWrite;
            return then(true);
        }
        qInfo().noquote() << kOwnerMayNotWrite;
        const qint64 owner = found.value().owner;
        if (!entry->client)
            return then(true);
        entry->client->exec(QStringLiteral("id -u"), [self, entry, then, owner, permissions](Result<QByteArray> output) {
            if (!self)
                return;
            if (!output) {
                qWarning().noquote() << kPermissionFailed + output.error();
                return then(true);
            }
            bool number = false;
            // The command ends its output with a line break, hence trimmed(). Output that is no
            // number leaves number false, and the upload is tried without a question.
            const qint64 uid = QString::fromUtf8(output.value()).trimmed().toLongLong(&number);
            qInfo().noquote() << kUids.arg(owner).arg(number ? uid : -1);
            // Another owner's file is written as its mode lets us, or the upload fails and says so.
            if (!number || uid != owner)
                return then(true);
            self->askWritable(entry, permissions, then);
        });
    });
}

// The owner's own file that the owner may not write stays as it is unless the user agrees to the write bit.
void RemoteEditing::askWritable(const Entry &entry, quint32 permissions, std::function<void(bool)> then)
{
    // No pointer to this object is captured, since the continuation from upload() checks that for
    // itself.
    ask(kAskWritableTitle, QString::fromUtf8(kAskWritable).arg(entry->serverPath), [entry, permissions, then](bool yes) {
        if (!yes || !entry->client)
            return then(false);
        // Adds the one bit and keeps the rest: 0444 becomes 0644.
        entry->client->setPermissions(entry->serverPath, permissions | kOwnerWrite, [then](const Status &changed) {
            if (!changed)
                qWarning().noquote() << kPermissionFailed + changed.error();
            // A refused change counts like a no: nothing is sent, and the entry gets the
            // not-writable error.
            then(changed.ok());
        });
    });
}
