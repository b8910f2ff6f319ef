/*
 * Builds a private folder two levels deep: it picks a base, makes that if missing, then passes
 * kName and the named folder inside it through ensureOne. The outer folder goes first, because
 * anyone able to write in it could swap what lies inside. The first failure ends the work and its
 * text goes back to the caller.
 */
#include "platform/private_folder.h"

#include "platform/file_privacy.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPrivate = 0700;
constexpr mode_t kOthersWrite = 0022;
const QString kNoBase = QStringLiteral("this user has no runtime or cache folder");
const QString kCannotMake = QStringLiteral("the folder %1 could not be made: %2");
const QString kLink = QStringLiteral("%1 is a link, not a folder of ours");
const QString kNotFolder = QStringLiteral("%1 is not a folder");
const QString kForeign = QStringLiteral("%1 belongs to another user");
const QString kOpen = QStringLiteral("others may write in %1");

QString baseFolder()
{
    // The runtime folder counts only as a real directory of this user, closed to everyone else:
    // 0700 passes, while 0750 leaves 050 and falls back to the cache folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat info{};
    if (!runtime.isEmpty() && ::lstat(QFile::encodeName(runtime).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

// Makes the folder 0700 or takes one that is there, without ever following a link.
Status ensureOne(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure here: whatever already has the name is judged by the checks below.
    if (::mkdir(native.constData(), kPrivate) != 0 && errno != EEXIST)
        return Status::failure(kCannotMake.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info{};
    // lstat describes a link itself, where stat would describe its target and hide the link.
    if (::lstat(native.constData(), &info) != 0)
        return Status::failure(kCannotMake.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISLNK(info.st_mode))
        return Status::failure(kLink.arg(path));
    if (!S_ISDIR(info.st_mode))
        return Status::failure(kNotFolder.arg(path));
    if (info.st_uid != ::geteuid())
        return Status::failure(kForeign.arg(path));
    // 0755 leaves 0 and is tightened below; 0775 leaves 0020 and is refused, since others may
    // already have put something inside.
    if (info.st_mode & kOthersWrite)
        return Status::failure(kOpen.arg(path));
    // The mask takes in the setuid, setgid and sticky bits, so 02700 is reset too.
    if ((info.st_mode & 07777) != kPrivate && ::chmod(native.constData(), kPrivate) != 0)
        return Status::failure(kCannotMake.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return {};
}

} // namespace

Result<QString> PrivateFolder::ensure(const QString &name)
{
    const QString base = baseFolder();
    if (base.isEmpty())
        return Result<QString>::failure(kNoBase);
    if (!QDir().mkpath(base))
        return Result<QString>::failure(kCannotMake.arg(base, QString()));
    const QString ours = QDir(base).filePath(QString::fromLatin1(kName));
    if (Status made = ensureOne(ours); !made)
        return Result<QString>::failure(made.error());
    const QString folder = QDir(ours).filePath(name);
    if (Status made = ensureOne(folder); !made)
        return Result<QString>::failure(made.error());
    return folder;
}

void PrivateFolder::restrictFile(const QString &path)
{
    FilePrivacy::restrictFile(path);
}
