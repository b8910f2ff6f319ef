#include "core/logic/edit/remote_editing.h"

#include "core/common/file_util.h"
#include "core/common/toast.h"
#include "core/common/windows_file_name.h"
#include "core/logic/transfer/remote_shell.h"
#include "core/ssh/ssh_connection.h"
#include "platform/file_durability.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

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
const QString kPermissionFailed = QStringLiteral("⚠️ 获取远程文件权限失败: ");
const QString kPartSuffix = QStringLiteral(".part");

QDateTime modifiedOf(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

RemoteEditing::RemoteEditing(ObservableList<Entry> &watchFiles, QObject *parent) : QObject(parent), m_files(watchFiles)
{
    m_loop.setInterval(kWatchIntervalMs);
    connect(&m_loop, &QTimer::timeout, this, &RemoteEditing::watchFilesFun);
}

QString RemoteEditing::workingFolder()
{
    return QDir::temp().filePath(QString::fromLatin1(kWorkingFolder));
}

QString RemoteEditing::workingCopyOf(const QString &hostKey, const QString &serverPath)
{
    const QByteArray key = QCryptographicHash::hash((hostKey + QLatin1Char('\n') + serverPath).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(kKeyLength);
    const QString name = WindowsFileName::sanitizeWindowsFileName(serverPath.section(QLatin1Char('/'), -1));
    return QDir(workingFolder()).filePath(QString::fromLatin1(key) + QLatin1Char('/') + name);
}

QString RemoteEditing::backupNameOf(const QString &localPath, const QDateTime &at)
{
    return localPath + QStringLiteral(".bak") + at.toString(QStringLiteral("yyyyMMddHHmm"));
}

void RemoteEditing::editFile(const QString &sessionId, const QString &hostKey, const QPointer<SshConnection> &client,
                             const QString &serverPath, int mode, std::function<void(Result<QString>)> done)
{
    const QString localPath = workingCopyOf(hostKey, serverPath);
    if (Status made = FileUtil::ensureDirectoryExists(QFileInfo(localPath).path()); !made)
        return done(Result<QString>::failure(made.error()));
    if (!client)
        return done(Result<QString>::failure(kNoConnection));
    QPointer self(this);
    client->stat(serverPath, [self, sessionId, client, serverPath, localPath, mode, done](Result<SftpEntry> found) {
        if (!self)
            return;
        if (!found)
            return done(Result<QString>::failure(found.error()));
        if (qint64(found.value().size) > kSizeLimit) {
            Toast::show(QString::fromUtf8(kTooLargeTitle), QString::fromUtf8(kTooLargeText), Toast::Kind::Warning);
            return done(Result<QString>::failure(QString()));
        }
        if (!client)
            return done(Result<QString>::failure(kNoConnection));
        const QString part = localPath + kPartSuffix;
        client->download(serverPath, part, [](qint64) {}, [self, sessionId, client, serverPath, localPath, part, mode, done](Status received) {
            if (!self)
                return;
            if (!received)
                return done(Result<QString>::failure(received.error()));
            if (Status moved = FileDurability::replace(part, localPath); !moved)
                return done(Result<QString>::failure(moved.error()));
            FileUtil::copyFile(localPath, backupNameOf(localPath, QDateTime::currentDateTime()));
            self->addEntry(sessionId, client, serverPath, localPath, mode);
            done(localPath);
        });
    });
}

void RemoteEditing::addEntry(const QString &sessionId, const QPointer<SshConnection> &client, const QString &serverPath,
                             const QString &localPath, int mode)
{
    for (const Entry &entry : m_files.value())
        if (entry->localPath == localPath)
            return;
    auto entry = std::make_shared<WatchFiles>();
    entry->serverPath = serverPath;
    entry->localPath = localPath;
    entry->type = mode;
    entry->lastModified = modifiedOf(localPath);
    entry->sessionId = sessionId;
    entry->client = client;
    qInfo().noquote() << entry->toString();
    m_files.append(entry);
    if (client)
        connect(client, &QObject::destroyed, this, [this, sessionId] { endSession(sessionId); });
}

void RemoteEditing::startWatching()
{
    if (!m_loop.isActive())
        m_loop.start();
}

void RemoteEditing::endSession(const QString &sessionId)
{
    QList<Entry> kept;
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
        if (!QFileInfo::exists(entry->localPath)) {
            qInfo().noquote() << kMissing + entry->localPath;
            continue;
        }
        const QDateTime modified = modifiedOf(entry->localPath);
        if (modified <= entry->lastModified)
            continue;
        qInfo().noquote() << kChanged + entry->localPath;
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
    entry->isUploading = true;
    QPointer self(this);
    QTimer::singleShot(kSettleMs, this, [self, entry] {
        if (modifiedOf(entry->localPath) > entry->lastModified) {
            qInfo().noquote() << kChangedAgain;
            entry->isUploading = false;
            return;
        }
        self->upload(entry, true);
    });
}

void RemoteEditing::upload(const Entry &entry, bool checkPermissions)
{
    QPointer self(this);
    const auto send = [self, entry, checkPermissions] {
        if (!self)
            return;
        self->sendCopy(entry, [self, entry, checkPermissions](const Status &sent) {
            if (self)
                self->uploaded(entry, sent, checkPermissions);
        });
    };
    if (checkPermissions)
        permissionStep(entry, send);
    else
        send();
}

void RemoteEditing::uploaded(const Entry &entry, const Status &sent, bool first)
{
    if (sent) {
        entry->uploadError.clear();
        qInfo().noquote() << kUploadedText + entry->serverPath;
    } else {
        entry->uploadError = sent.error();
        qWarning().noquote() << kUploadFailed + sent.error();
        Toast::show(QString::fromUtf8(kUploadFailedTitle), entry->serverPath + QStringLiteral(": ") + sent.error(),
                    Toast::Kind::Error);
    }
    m_files.refresh();
    if (first && entry->needsUpload) {
        qInfo().noquote() << kUploadAgain;
        entry->needsUpload = false;
        return upload(entry, false);
    }
    entry->isUploading = false;
}

void RemoteEditing::permissionStep(const Entry &entry, std::function<void()> then)
{
    if (!entry->client)
        return then();
    QPointer self(this);
    entry->client->stat(entry->serverPath, [self, entry, then](Result<SftpEntry> found) {
        // A remote file that is not there is made by the upload.
        if (!self || !found)
            return then();
        qInfo().noquote() << kCheckingPermissions;
        const quint32 permissions = found.value().permissions & kPermissionBits;
        if (found.value().permissions == 0)
            return then();
        if (permissions & kOwnerWrite) {
            qInfo().noquote() << kOwnerMayWrite;
            return then();
        }
        qInfo().noquote() << kOwnerMayNotWrite;
        const qint64 owner = found.value().owner;
        if (!entry->client)
            return then();
        entry->client->exec(QStringLiteral("id -u"), [self, entry, then, owner, permissions](Result<QByteArray> output) {
            if (!self)
                return;
            if (!output) {
                qWarning().noquote() << kPermissionFailed + output.error();
                return then();
            }
            bool number = false;
            const qint64 uid = QString::fromUtf8(output.value()).trimmed().toLongLong(&number);
            qInfo().noquote() << kUids.arg(owner).arg(number ? uid : -1);
            if (!number || uid != owner)
                return then();
            self->addWritePermission(entry, permissions, then);
        });
    });
}

void RemoteEditing::addWritePermission(const Entry &entry, quint32 permissions, std::function<void()> then)
{
    if (!m_ask)
        return then();
    QPointer self(this);
    m_ask(QString::fromUtf8(kAskWritable).arg(entry->serverPath), [self, entry, permissions, then](bool yes) {
        if (!self || !yes || !entry->client)
            return then();
        entry->client->setPermissions(entry->serverPath, permissions | kOwnerWrite, [entry, then](const Status &changed) {
            if (!changed)
                qWarning().noquote() << kPermissionFailed + changed.error();
            then();
        });
    });
}

void RemoteEditing::sendCopy(const Entry &entry, std::function<void(Status)> done)
{
    QPointer<SshConnection> client = entry->client;
    if (!client)
        return done(Status::failure(kNoConnection));
    const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString temporary = entry->serverPath + QLatin1Char('.') + mark + QStringLiteral(".tmp");
    const QString target = entry->serverPath;
    // The new file takes the old one's permission bits, so a script stays executable.
    client->stat(target, [client, entry, temporary, target, done](Result<SftpEntry> old) {
        if (!client)
            return done(Status::failure(kNoConnection));
        const quint32 permissions = old ? old.value().permissions & kPermissionBits : 0;
        const auto fail = [client, temporary, done](const Status &why) {
            if (client)
                client->removeFile(temporary, [](const Status &) {});
            done(why);
        };
        client->upload(entry->localPath, temporary, [](qint64) {}, [client, temporary, target, permissions, fail, done](Status sent) {
            if (!sent || !client)
                return fail(sent ? Status::failure(kNoConnection) : sent);
            const auto replace = [client, temporary, target, fail, done] {
                client->replaceFile(temporary, target, [fail, done](Status replaced) {
                    replaced ? done({}) : fail(replaced);
                });
            };
            if (permissions == 0)
                return replace();
            client->setPermissions(temporary, permissions, [replace, fail](Status set) {
                set ? replace() : fail(set);
            });
        });
    });
}
