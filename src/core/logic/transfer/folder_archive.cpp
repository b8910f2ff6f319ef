#include "core/logic/transfer/folder_archive.h"

#include "core/common/windows_file_name.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

constexpr qint64 kPieceSize = 64 * 1024;
const QString kCannotCreate = QStringLiteral("the archive %1 could not be written: %2");
const QString kCannotRead = QStringLiteral("the archive %1 could not be read: %2");
const QString kCannotReadFile = QStringLiteral("%1 could not be read: %2");
const QString kCannotWriteFile = QStringLiteral("%1 could not be written: %2");
const QString kSkipped = QStringLiteral("skipped the archive entry ");

struct ArchiveFree
{
    void operator()(archive *handle) const { archive_free(handle); }
};
struct EntryFree
{
    void operator()(archive_entry *entry) const { archive_entry_free(entry); }
};
using Archive = std::unique_ptr<archive, ArchiveFree>;
using Entry = std::unique_ptr<archive_entry, EntryFree>;

la_ssize_t writeToFile(archive *, void *file, const void *buffer, size_t length)
{
    return static_cast<QFile *>(file)->write(static_cast<const char *>(buffer), qint64(length));
}

struct ReadState
{
    QFile file;
    QByteArray piece;
};

la_ssize_t readFromFile(archive *, void *state, const void **buffer)
{
    auto *reading = static_cast<ReadState *>(state);
    reading->piece = reading->file.read(kPieceSize);
    *buffer = reading->piece.constData();
    return reading->file.error() == QFileDevice::NoError ? la_ssize_t(reading->piece.size()) : -1;
}

QString errorOf(archive *handle)
{
    const char *text = archive_error_string(handle);
    return text ? QString::fromUtf8(text) : QStringLiteral("libarchive error");
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 0040}, {QFileDevice::WriteGroup, 0020}, {QFileDevice::ExeGroup, 0010},
        {QFileDevice::ReadOther, 0004}, {QFileDevice::WriteOther, 0002}, {QFileDevice::ExeOther, 0001}};
    for (const auto &[permission, bit] : bits)
        if (permissions & permission)
            mode |= bit;
    return mode;
}

QFileDevice::Permissions permissionsOf(mode_t mode)
{
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {0400, QFileDevice::ReadOwner | QFileDevice::ReadUser}, {0200, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {0100, QFileDevice::ExeOwner | QFileDevice::ExeUser},   {0040, QFileDevice::ReadGroup},
        {0020, QFileDevice::WriteGroup},                        {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther},                         {0002, QFileDevice::WriteOther},
        {0001, QFileDevice::ExeOther}};
    for (const auto &[bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

Status writeEntry(archive *packed, const QFileInfo &info, const QString &name)
{
    Entry entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    archive_entry_set_perm(entry.get(), modeOf(info.permissions()));
    std::unique_ptr<QFile> content;
    if (info.isSymLink()) {
        std::error_code failed;
        const std::filesystem::path target = std::filesystem::read_symlink(nativePath(info.filePath()), failed);
        if (failed)
            return Status::failure(kCannotReadFile.arg(info.filePath(), QString::fromStdString(failed.message())));
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_perm(entry.get(), 0777);
        archive_entry_set_symlink_utf8(entry.get(), QString::fromStdU16String(target.u16string()).toUtf8().constData());
    } else if (info.isDir()) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
    } else if (info.isFile()) {
        content = std::make_unique<QFile>(info.filePath());
        if (!content->open(QIODevice::ReadOnly))
            return Status::failure(kCannotReadFile.arg(info.filePath(), content->errorString()));
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), content->size());
    } else {
        qInfo().noquote() << kSkipped + info.filePath();
        return {};
    }
    if (archive_write_header(packed, entry.get()) != ARCHIVE_OK)
        return Status::failure(errorOf(packed));
    while (content && !content->atEnd()) {
        const QByteArray piece = content->read(kPieceSize);
        if (piece.isEmpty() && content->error() != QFileDevice::NoError)
            return Status::failure(kCannotReadFile.arg(info.filePath(), content->errorString()));
        if (archive_write_data(packed, piece.constData(), size_t(piece.size())) < 0)
            return Status::failure(errorOf(packed));
    }
    return {};
}

// The entry's place under the output folder, or nothing when it would land elsewhere.
std::optional<QString> targetOf(const QString &outputFolder, const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return std::nullopt;
    QStringList segments = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments.removeAll(QStringLiteral("."));
    if (segments.isEmpty() || segments.contains(QStringLiteral("..")))
        return std::nullopt;
    for (const QString &segment : segments)
        if (segment.contains(QLatin1Char('\\')) && segment.split(QLatin1Char('\\')).contains(QStringLiteral("..")))
            return std::nullopt;
    segments.last() = WindowsFileName::sanitizeWindowsFileName(segments.last());
    // Nothing is written through a link that is already there, inside the output folder or made by an entry
    // before.
    QString path = outputFolder;
    for (const QString &segment : segments) {
        path = QDir(path).filePath(segment);
        if (QFileInfo(path).isSymLink())
            return std::nullopt;
    }
    return path;
}

Status writeFile(archive *packed, archive_entry *entry, const QString &target)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::failure(kCannotWriteFile.arg(target, file.errorString()));
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (true) {
        const int read = archive_read_data_block(packed, &block, &size, &offset);
        if (read == ARCHIVE_EOF)
            break;
        if (read != ARCHIVE_OK)
            return Status::failure(errorOf(packed));
        if (!file.seek(offset) || file.write(static_cast<const char *>(block), qint64(size)) != qint64(size))
            return Status::failure(kCannotWriteFile.arg(target, file.errorString()));
    }
    file.close();
    file.setPermissions(permissionsOf(archive_entry_perm(entry) | 0600));
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry));
    if (file.open(QIODevice::ReadWrite)) {
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
    }
    return {};
}

Status extractEntry(archive *packed, archive_entry *entry, const QString &outputFolder)
{
    const char *utf8 = archive_entry_pathname_utf8(entry);
    const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    const std::optional<QString> target = targetOf(outputFolder, name);
    if (!target) {
        qInfo().noquote() << kSkipped + name;
        return {};
    }
    const QString parent = QFileInfo(*target).path();
    const mode_t type = archive_entry_filetype(entry);
    if (type == AE_IFDIR)
        return QDir().mkpath(*target) ? Status() : Status::failure(kCannotWriteFile.arg(*target, QString()));
    if (!QDir().mkpath(parent))
        return Status::failure(kCannotWriteFile.arg(parent, QString()));
    if (type == AE_IFLNK) {
        const char *linked = archive_entry_symlink_utf8(entry);
        if (!linked || QFileInfo::exists(*target))
            return {};
        std::error_code failed;
        std::filesystem::create_symlink(nativePath(QString::fromUtf8(linked)), nativePath(*target), failed);
        return failed ? Status::failure(kCannotWriteFile.arg(*target, QString::fromStdString(failed.message()))) : Status();
    }
    if (type != AE_IFREG) {
        qInfo().noquote() << kSkipped + name;
        return {};
    }
    return writeFile(packed, entry, *target);
}

} // namespace

Status FolderArchive::pack(const QString &folder, const QString &tarball)
{
    QFile file(tarball);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::failure(kCannotCreate.arg(tarball, file.errorString()));
    Archive packed(archive_write_new());
    archive_write_add_filter_gzip(packed.get());
    archive_write_set_format_pax_restricted(packed.get());
    if (archive_write_open(packed.get(), &file, nullptr, writeToFile, nullptr) != ARCHIVE_OK)
        return Status::failure(kCannotCreate.arg(tarball, errorOf(packed.get())));
    const QFileInfo root(folder);
    const QString name = root.fileName();
    if (Status written = writeEntry(packed.get(), root, name + QLatin1Char('/')); !written)
        return written;
    const QDir base(folder);
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        const QString relative = name + QLatin1Char('/') + base.relativeFilePath(info.filePath());
        const bool folderEntry = info.isDir() && !info.isSymLink();
        if (Status written = writeEntry(packed.get(), info, folderEntry ? relative + QLatin1Char('/') : relative); !written)
            return written;
    }
    if (archive_write_close(packed.get()) != ARCHIVE_OK)
        return Status::failure(kCannotCreate.arg(tarball, errorOf(packed.get())));
    return file.flush() ? Status() : Status::failure(kCannotCreate.arg(tarball, file.errorString()));
}

Status FolderArchive::extract(const QString &tarball, const QString &outputFolder)
{
    ReadState state;
    state.file.setFileName(tarball);
    if (!state.file.open(QIODevice::ReadOnly))
        return Status::failure(kCannotRead.arg(tarball, state.file.errorString()));
    Archive packed(archive_read_new());
    archive_read_support_filter_gzip(packed.get());
    archive_read_support_format_tar(packed.get());
    if (archive_read_open(packed.get(), &state, nullptr, readFromFile, nullptr) != ARCHIVE_OK)
        return Status::failure(kCannotRead.arg(tarball, errorOf(packed.get())));
    if (!QDir().mkpath(outputFolder))
        return Status::failure(kCannotWriteFile.arg(outputFolder, QString()));
    archive_entry *entry = nullptr;
    while (true) {
        const int next = archive_read_next_header(packed.get(), &entry);
        if (next == ARCHIVE_EOF)
            return {};
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN)
            return Status::failure(kCannotRead.arg(tarball, errorOf(packed.get())));
        if (Status extracted = extractEntry(packed.get(), entry, outputFolder); !extracted)
            return extracted;
    }
}
