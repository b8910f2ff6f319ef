/*
 * Writes a local file to a remote path as a chain of asynchronous steps, each started from the
 * reply to an earlier one. The path is resolved and its attributes are read; a missing target is
 * simply written, while an existing one passes checks on links, folder access and ownership before
 * its content goes through a temporary file and a rename. A check that rules out the rename leads
 * to writeInPlace instead. Pending callbacks hold a shared pointer to the object, which keeps it
 * alive between replies, and the outcome is reported through finish.
 */
#include "core/ssh/sftp_save.h"

#include "core/ssh/sftp_file_write.h"
#include "core/ssh/sftp_replace.h"
#include "core/ssh/sftp_service.h"

#include <QDebug>
#include <QFile>
#include <QUuid>

namespace {

constexpr quint32 kNoSuchFile = 2;
constexpr quint32 kPermissionDenied = 3;
// The SFTP open flags for write, create and exclusive: if the name is already taken the open fails
// instead of reusing that file.
constexpr quint32 kCreateNew = 0x02 | 0x08 | 0x20;
constexpr quint32 kHasPermissions = 0x4;
constexpr quint32 kPermissionBits = 07777;
constexpr quint32 kAccessBits = 0777;
constexpr int kMarkLength = 8;
const QString kNotAFile = QStringLiteral("%1 is not a regular file");
const QString kCannotOpenLocal = QStringLiteral("the local file %1 could not be opened: %2");
const QString kCannotCreate = QStringLiteral("%1 could not be created: %2");
const QString kCannotRead = QStringLiteral("%1 could not be read: %2");
const QString kCannotSetMode = QStringLiteral("the mode of %1 could not be set: %2");
const QString kKeptAside = QStringLiteral("%1; the new content is kept in %2");
const QString kWritingInPlace = QStringLiteral("%1: writing in place (%2)");
const QString kUnresolved = QStringLiteral("the server did not resolve the path");
const QString kLinked = QStringLiteral("other hard links share the file");
const QString kUnknownLinks = QStringLiteral("the server shows no link count");
const QString kFolderClosed = QStringLiteral("the folder takes no new file");
const QString kOtherOwner = QStringLiteral("a new file would change its owner or group");

// Cuts at the last slash: "/etc/hosts" gives "/etc", while "/hosts" has its slash at index 0 and
// gives "/" rather than an empty path.
QString folderOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

} // namespace

SftpSave::SftpSave(SftpService &service, QString localPath, Done done)
    : m_service(service), m_localPath(std::move(localPath)), m_done(std::move(done))
{
}

void SftpSave::run(SftpService &service, const QString &localPath, const QString &remotePath, Done done)
{
    // The object has to be owned by a shared_ptr before any step runs, since the steps call
    // shared_from_this(). The service is held by reference only and must outlive the save.
    auto save = std::make_shared<SftpSave>(service, localPath, std::move(done));
    service.realPath(remotePath, [save, remotePath](Result<QString> target) {
        // A path the server cannot resolve names no file yet: the write creates it (through a dangling link too).
        save->resolved(target ? target.value() : remotePath, target.ok());
    });
}

void SftpSave::resolved(QString target, bool followed)
{
    m_target = std::move(target);
    m_followed = followed;
    // The raw request is used instead of stat() because the status code is needed here, and
    // entryOf would reduce it to text. Only "no such file" leads to creation; any other failure, a
    // timeout included, ends the save before anything is written.
    m_service.request(SftpPacket(SftpPacket::Stat).add(m_target.toUtf8()), [self = shared_from_this()](Result<SftpReply> reply) {
        if (SftpService::statusCodeOf(reply) != kNoSuchFile) {
            Result<SftpEntry> existing = SftpService::entryOf(std::move(reply));
            if (!existing)
                return self->finish(Result<Way>::failure(kCannotRead.arg(self->m_target, existing.error())));
            return self->found(existing.value());
        }
        self->writeTo(self->m_target, [self](const Status &written) {
            self->finish(written ? Result<Way>(Way::Created) : Result<Way>::failure(written.error()));
        });
    });
}

void SftpSave::found(const SftpEntry &existing)
{
    m_existing = existing;
    if (existing.isFolder || existing.permissions == 0)
        return finish(Result<Way>::failure(kNotAFile.arg(m_target)));
    // The path may still be a link the server did not resolve: a rename would put a file in its place.
    if (!m_followed) {
        qInfo().noquote() << kWritingInPlace.arg(m_target, kUnresolved);
        return writeInPlace();
    }
    const QString name = m_target.section(QLatin1Char('/'), -1);
    // The attributes of a stat carry no link count. It is only found in the long name of a folder
    // listing, so the parent folder is listed and searched for the file's own name.
    m_service.list(folderOf(m_target), [self = shared_from_this(), name](Result<QList<SftpEntry>> listed) {
        // Stays 0 when the listing fails, the name is not in it or its long name shows no number;
        // counted() takes 0 as unknown and writes in place.
        quint32 links = 0;
        if (listed)
            for (const SftpEntry &entry : listed.value())
                if (entry.name == name)
                    links = entry.links;
        self->counted(links);
    });
}

void SftpSave::counted(quint32 links)
{
    // A rename would detach this name from the others that share the file, so anything but exactly
    // one known link is written in place.
    if (links != 1) {
        qInfo().noquote() << kWritingInPlace.arg(m_target, links == 0 ? kUnknownLinks : kLinked);
        return writeInPlace();
    }
    const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(kMarkLength);
    // Beside the target, so that the rename stays within one folder: "/etc/hosts" becomes
    // something like "/etc/hosts.1a2b3c4d.tmp".
    m_temporary = m_target + QLatin1Char('.') + mark + QStringLiteral(".tmp");
    // Only the access bits are asked for at creation; the special bits wait until the content is
    // written. A mode of 0104755 gives 0755 here and 04755 in writeTemporary.
    const quint32 mode = m_existing.permissions & kAccessBits;
    m_service.request(SftpPacket(SftpPacket::Open).add(m_temporary.toUtf8()).add(kCreateNew).add(kHasPermissions).add(mode),
                      [self = shared_from_this()](Result<SftpReply> reply) {
                          // Only a refused permission falls back to writing in place. Other
                          // failures end the save with the target untouched.
                          if (SftpService::statusCodeOf(reply) == kPermissionDenied) {
                              qInfo().noquote() << kWritingInPlace.arg(self->m_target, kFolderClosed);
                              return self->writeInPlace();
                          }
                          Result<SftpReply> handle = SftpService::expect(std::move(reply), SftpPacket::Handle);
                          if (!handle)
                              return self->finish(Result<Way>::failure(kCannotCreate.arg(self->m_temporary, handle.error())));
                          self->madeTemporary(handle.value().string());
                      });
}

void SftpSave::madeTemporary(const QByteArray &handle)
{
    // The file is still empty at this point: its owner and group are checked before any content is
    // sent. The close follows without waiting for the attributes, and writeTemporary later opens
    // the file again by its path.
    m_service.attributesOf(SftpPacket(SftpPacket::FStat).add(handle), [self = shared_from_this()](Result<SftpEntry> made) {
        if (!made)
            return self->dropTemporary(kCannotRead.arg(self->m_temporary, made.error()));
        self->checkedTemporary(made.value());
    });
    m_service.closeHandle(handle);
}

void SftpSave::checkedTemporary(const SftpEntry &made)
{
    // The last condition keeps two equal negative owners from passing as a match.
    if (made.owner == m_existing.owner && made.group == m_existing.group && made.owner >= 0)
        return writeTemporary();
    // Nothing waits for this removal; a failure would not stop the write in place.
    m_service.request(SftpPacket(SftpPacket::Remove).add(m_temporary.toUtf8()), [](const Result<SftpReply> &) {});
    qInfo().noquote() << kWritingInPlace.arg(m_target, kOtherOwner);
    writeInPlace();
}

void SftpSave::writeTemporary()
{
    // The order matters: content, then mode, then rename, so that the target's name only ever
    // receives a complete file with its final mode. A failure in the first two steps removes the
    // temporary file and leaves the target as it was.
    writeTo(m_temporary, [self = shared_from_this()](const Status &written) {
        if (!written)
            return self->dropTemporary(written.error());
        // The server's umask, and a write by someone other than the owner, may have cleared bits.
        const quint32 mode = self->m_existing.permissions & kPermissionBits;
        self->m_service.request(
            SftpPacket(SftpPacket::SetStat).add(self->m_temporary.toUtf8()).add(kHasPermissions).add(mode),
            [self](Result<SftpReply> reply) {
                const Status set = SftpService::statusOf(std::move(reply));
                if (!set)
                    return self->dropTemporary(kCannotSetMode.arg(self->m_temporary, set.error()));
                self->replace();
            });
    });
}

void SftpSave::replace()
{
    SftpReplace::run(m_service, m_temporary, m_target, [self = shared_from_this()](const Status &replaced) {
        if (replaced)
            return self->finish(Way::Replaced);
        // Without an atomic rename the target goes first; if it is gone, the new file is the only copy left.
        self->m_service.stat(self->m_target, [self, why = replaced.error()](const Result<SftpEntry> &target) {
            // The target still being there means the temporary file can go. If the stat fails for
            // any reason, the temporary file is kept and named in the error, as it may hold the
            // only content.
            if (target)
                return self->dropTemporary(why);
            self->finish(Result<Way>::failure(kKeptAside.arg(why, self->m_temporary)));
        });
    });
}

void SftpSave::writeInPlace()
{
    // Reached either before a temporary file exists or after its removal was requested, so a
    // failure has nothing to clean up.
    writeTo(m_target, [self = shared_from_this()](const Status &written) {
        self->finish(written ? Result<Way>(Way::InPlace) : Result<Way>::failure(written.error()));
    });
}

void SftpSave::writeTo(const QString &path, std::function<void(Status)> then)
{
    // The local file is opened only when its content is about to be sent, and a failure is
    // reported before the remote file is touched. Ownership of the open file passes to
    // SftpFileWrite.
    auto source = std::make_unique<QFile>(m_localPath);
    if (!source->open(QIODevice::ReadOnly))
        return then(Status::failure(kCannotOpenLocal.arg(m_localPath, source->errorString())));
    SftpFileWrite::overwrite(m_service, std::move(source), path, std::move(then));
}

void SftpSave::dropTemporary(const QString &why)
{
    // On a closed service the removal could not be sent. The failure is reported without waiting
    // for the server to confirm the removal.
    if (m_service.isOpen())
        m_service.request(SftpPacket(SftpPacket::Remove).add(m_temporary.toUtf8()), [](const Result<SftpReply> &) {});
    finish(Result<Way>::failure(why));
}

void SftpSave::finish(Result<Way> outcome)
{
    // Emptying m_done before the call makes sure that the caller hears at most once, even if
    // finish is reached again from inside the callback.
    if (m_done)
        std::exchange(m_done, nullptr)(std::move(outcome));
}
