/*
 * Packs a folder into a gzip-compressed tar and unpacks one again through libarchive, with QFile
 * doing the disk access in callbacks. Packing writes an entry for the folder itself, then walks
 * the tree and passes each item to writeEntry. Unpacking passes each header to extractEntry, which
 * has targetOf choose the place, staysInside judge links and writeFile copy the content. Progress
 * counts file content while packing but compressed bytes while unpacking. The first failure ends
 * either run, and what was written up to then stays on disk.
 */
#include "core/logic/transfer/folder_archive.h"

#include "core/common/windows_file_name.h"
#include "core/ssh/transfer_progress.h"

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
const QString kOutsideName = QStringLiteral("%1: its name leads outside the folder");
const QString kOutsideLink = QStringLiteral("%1: a link to %2, outside the unpacked folder");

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

// libarchive expects the number of bytes taken, or a negative value on failure, which is what
// QFile::write returns.
la_ssize_t writeToFile(archive *, void *file, const void *buffer, size_t length)
{
    return static_cast<QFile *>(file)->write(static_cast<const char *>(buffer), qint64(length));
}

// The piece lives here rather than in the callback because libarchive goes on reading from the
// buffer after the callback has returned, until it asks for the next one.
struct ReadState
{
    QFile file;
    QByteArray piece;
    TransferProgress *progress = nullptr;
};

la_ssize_t readFromFile(archive *, void *state, const void **buffer)
{
    auto *reading = static_cast<ReadState *>(state);
    reading->piece = reading->file.read(kPieceSize);
    *buffer = reading->piece.constData();
    if (reading->progress)
        reading->progress->add(reading->piece.size());
    // An empty piece returns 0, which libarchive takes as the end of the file, so a read error has
    // to be told apart as -1.
    return reading->file.error() == QFileDevice::NoError ? la_ssize_t(reading->piece.size()) : -1;
}

bool cancelled(const TransferProgress *progress)
{
    return progress && progress->cancelled();
}

QString errorOf(archive *handle)
{
    const char *text = archive_error_string(handle);
    return text ? QString::fromUtf8(text) : QStringLiteral("libarchive error");
}

// Adds up the POSIX bits one flag at a time: read and write for the owner plus read for group and
// others make 0644.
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

// Qt has separate flags for the owner and the current user, so each owner bit sets both: 0640
// gives read and write to owner and user, and read to the group.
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

// Goes through UTF-16, so the library converts to the platform's own path encoding and names
// outside a Windows code page survive.
std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

Status writeEntry(archive *packed, const QFileInfo &info, const QString &name, TransferProgress *progress)
{
    Entry entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    archive_entry_set_perm(entry.get(), modeOf(info.permissions()));
    std::unique_ptr<QFile> content;
    // Links are tested first, since isDir() and isFile() follow a link and would pack its target
    // in its place.
    if (info.isSymLink()) {
        std::error_code failed;
        // Gives the link's text as it is stored, so a relative link stays relative; QFileInfo
        // would resolve it to an absolute path.
        const std::filesystem::path target = std::filesystem::read_symlink(nativePath(info.filePath()), failed);
        if (failed)
            return Status::failure(kCannotReadFile.arg(info.filePath(), QString::fromStdString(failed.message())));
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        // Replaces the mode set above, which QFileInfo took from the link's target.
        archive_entry_set_perm(entry.get(), 0777);
        archive_entry_set_symlink_utf8(entry.get(), QString::fromStdU16String(target.u16string()).toUtf8().constData());
    } else if (info.isDir()) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
    } else if (info.isFile()) {
        // Opened before the header goes out, so an unreadable file fails without leaving a header
        // that has no content behind it.
        content = std::make_unique<QFile>(info.filePath());
        if (!content->open(QIODevice::ReadOnly))
            return Status::failure(kCannotReadFile.arg(info.filePath(), content->errorString()));
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), content->size());
    } else {
        // Sockets, pipes and devices end up here; they are logged and count as success, so the
        // rest of the folder is still packed.
        qInfo().noquote() << kSkipped + info.filePath();
        return {};
    }
    if (archive_write_header(packed, entry.get()) != ARCHIVE_OK)
        return Status::failure(errorOf(packed));
    // Exactly the size the header gave: a file that grows while it is read is cut there, one that shrinks is
    // padded by libarchive, and the archive stays whole either way.
    qint64 left = content ? content->size() : 0;
    while (left > 0) {
        if (cancelled(progress))
            return Status::failure(TransferProgress::cancelledText());
        // A file of 150,000 bytes goes in pieces of 65,536, 65,536 and 18,928, with a look at the
        // cancel flag before each.
        const QByteArray piece = content->read(qMin(kPieceSize, left));
        if (piece.isEmpty()) {
            if (content->error() != QFileDevice::NoError)
                return Status::failure(kCannotReadFile.arg(info.filePath(), content->errorString()));
            break;
        }
        if (archive_write_data(packed, piece.constData(), size_t(piece.size())) < 0)
            return Status::failure(errorOf(packed));
        left -= piece.size();
        if (progress)
            progress->add(piece.size());
    }
    return {};
}

// The entry's place under the output folder, or nothing when it would land elsewhere.
std::optional<QString> targetOf(const QString &outputFolder, const QString &name)
{
    // Names that are absolute in either slash style, or carry a drive letter such as "C:/x", are
    // refused first, because QDir::filePath returns an absolute name unchanged and would drop the
    // output folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return std::nullopt;
    // "./app//a.txt" becomes "app" and "a.txt". Any ".." refuses the whole name, even where it
    // would lead back inside, and so does a name with nothing left, such as "./".
    QStringList segments = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments.removeAll(QStringLiteral("."));
    if (segments.isEmpty() || segments.contains(QStringLiteral("..")))
        return std::nullopt;
    // A backslash separates folders on Windows, so a segment like "a\..\b" hides a step up that
    // the split at "/" does not show.
    for (const QString &segment : segments)
        if (segment.contains(QLatin1Char('\\')) && segment.split(QLatin1Char('\\')).contains(QStringLiteral("..")))
            return std::nullopt;
    segments.last() = WindowsFileName::sanitizeWindowsFileName(segments.last());
    // Nothing is written through a link that is already there, inside the output folder or made by an entry
    // before.
    QString path = outputFolder;
    // Looks at the disk as it is now, so this has to run for each entry just before it is written;
    // checking all names up front would miss links made along the way.
    for (const QString &segment : segments) {
        path = QDir(path).filePath(segment);
        if (QFileInfo(path).isSymLink())
            return std::nullopt;
    }
    return path;
}

// Whether a link made at target with this text points inside the folder the archive unpacks: the output
// folder's child that holds target.
bool staysInside(const QString &outputFolder, const QString &target, const QString &linked)
{
    if (linked.isEmpty() || QDir::isAbsolutePath(linked) || linked.startsWith(QLatin1Char('\\')) ||
        (linked.size() > 1 && linked.at(1) == QLatin1Char(':')))
        return false;
    const QString output = QDir(outputFolder).absolutePath();
    const QFileInfo at(target);
    // With output "/out" and target "/out/app/bin/run", relative is "app/bin/run" and tree is
    // "/out/app". The text "../lib/x" resolves to "/out/app/lib/x" and is accepted, while
    // "../../other/x" resolves to "/out/other/x" and is refused.
    const QString relative = QDir(output).relativeFilePath(at.absoluteFilePath());
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    // A link placed directly in the output folder has no child folder above it, so the output
    // folder itself is its limit.
    const QString tree = relative.contains(QLatin1Char('/')) ? QDir(output).filePath(top) : output;
    const QString resolved = QDir::cleanPath(at.absolutePath() + QLatin1Char('/') + linked);
    // The added slash keeps "/out/app2" from counting as inside "/out/app".
    return resolved == tree || resolved.startsWith(tree + QLatin1Char('/'));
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
        // Each block brings its own offset because a sparse file leaves out its holes; the seek
        // jumps over such a gap.
        if (!file.seek(offset) || file.write(static_cast<const char *>(block), qint64(size)) != qint64(size))
            return Status::failure(kCannotWriteFile.arg(target, file.errorString()));
    }
    file.close();
    // The owner can read and write whatever the archive says, so 0444 becomes 0644; without that
    // the reopening below would fail for a read-only file.
    file.setPermissions(permissionsOf(archive_entry_perm(entry) | 0600));
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. It comes after
    // the content because writing would move the time again; if the reopening fails, only the time
    // is lost.
    if (file.open(QIODevice::ReadWrite)) {
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
    }
    return {};
}

Status extractEntry(archive *packed, archive_entry *entry, const QString &outputFolder, QStringList &skipped)
{
    const char *utf8 = archive_entry_pathname_utf8(entry);
    const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    // Returns success, so one refused entry does not end the unpacking; the reason goes into the
    // list extract returns.
    const auto skip = [&skipped](const QString &why) {
        qInfo().noquote() << kSkipped + why;
        skipped.append(why);
        return Status();
    };
    const std::optional<QString> target = targetOf(outputFolder, name);
    if (!target)
        return skip(kOutsideName.arg(name));
    const QString parent = QFileInfo(*target).path();
    const mode_t type = archive_entry_filetype(entry);
    if (type == AE_IFDIR)
        return QDir().mkpath(*target) ? Status() : Status::failure(kCannotWriteFile.arg(*target, QString()));
    // An archive may hold a file without an entry for its folder, so the parent is made here too.
    if (!QDir().mkpath(parent))
        return Status::failure(kCannotWriteFile.arg(parent, QString()));
    if (type == AE_IFLNK) {
        const char *linked = archive_entry_symlink_utf8(entry);
        // Something already at the target is kept, and the link is passed over without being
        // reported.
        if (!linked || QFileInfo::exists(*target))
            return {};
        const QString linkText = QString::fromUtf8(linked);
        if (!staysInside(outputFolder, *target, linkText))
            return skip(kOutsideLink.arg(name, linkText));
        std::error_code failed;
        std::filesystem::create_symlink(nativePath(linkText), nativePath(*target), failed);
        return failed ? Status::failure(kCannotWriteFile.arg(*target, QString::fromStdString(failed.message()))) : Status();
    }
    if (type != AE_IFREG) {
        // Other kinds of entry are logged but, unlike refused names and links, do not appear in
        // the returned list.
        qInfo().noquote() << kSkipped + name;
        return {};
    }
    return writeFile(packed, entry, *target);
}

} // namespace

Status FolderArchive::pack(const QString &folder, const QString &tarball, TransferProgress *progress, const Sized &sized)
{
    // Costs a walk of its own, so it is done only on request. Links are left out, as they add no
    // content bytes in writeEntry either; a cancelled walk reports the sum reached so far.
    if (sized) {
        qint64 total = 0;
        QDirIterator sizing(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                            QDirIterator::Subdirectories);
        while (sizing.hasNext() && !cancelled(progress)) {
            sizing.next();
            total += sizing.fileInfo().size();
        }
        sized(total);
    }
    // Declared before the archive so that it is destroyed after it: on an early return, freeing
    // the open archive closes it, and that still writes to this file.
    QFile file(tarball);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::failure(kCannotCreate.arg(tarball, file.errorString()));
    Archive packed(archive_write_new());
    archive_write_add_filter_gzip(packed.get());
    // Plain tar headers where they suffice, with pax extensions only for values they cannot hold,
    // such as very long names.
    archive_write_set_format_pax_restricted(packed.get());
    if (archive_write_open(packed.get(), &file, nullptr, writeToFile, nullptr) != ARCHIVE_OK)
        return Status::failure(kCannotCreate.arg(tarball, errorOf(packed.get())));
    const QFileInfo root(folder);
    // The folder has to come without a trailing slash: "/home/app" gives "app", but for
    // "/home/app/" fileName() is empty and the entries would start with "/".
    const QString name = root.fileName();
    if (Status written = writeEntry(packed.get(), root, name + QLatin1Char('/'), progress); !written)
        return written;
    const QDir base(folder);
    // Links to folders are listed but not entered, as FollowSymlinks is not set, so a link back up
    // the tree cannot make the walk endless.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        const QString relative = name + QLatin1Char('/') + base.relativeFilePath(info.filePath());
        // isDir() is true for a link to a folder as well, and such a link must not get the
        // trailing slash of a folder entry.
        const bool folderEntry = info.isDir() && !info.isSymLink();
        if (Status written = writeEntry(packed.get(), info, folderEntry ? relative + QLatin1Char('/') : relative, progress);
            !written)
            return written;
    }
    // Closing writes the end of the tar and what the compressor still holds, so errors can first
    // show here.
    if (archive_write_close(packed.get()) != ARCHIVE_OK)
        return Status::failure(kCannotCreate.arg(tarball, errorOf(packed.get())));
    if (progress)
        progress->finish();
    // The last bytes may still sit in QFile's buffer after the close, so success is known only
    // once they are flushed.
    return file.flush() ? Status() : Status::failure(kCannotCreate.arg(tarball, file.errorString()));
}

Result<QStringList> FolderArchive::extract(const QString &tarball, const QString &outputFolder, TransferProgress *progress)
{
    using Skipped = Result<QStringList>;
    ReadState state;
    state.progress = progress;
    state.file.setFileName(tarball);
    if (!state.file.open(QIODevice::ReadOnly))
        return Skipped::failure(kCannotRead.arg(tarball, state.file.errorString()));
    Archive packed(archive_read_new());
    archive_read_support_filter_gzip(packed.get());
    archive_read_support_format_tar(packed.get());
    if (archive_read_open(packed.get(), &state, nullptr, readFromFile, nullptr) != ARCHIVE_OK)
        return Skipped::failure(kCannotRead.arg(tarball, errorOf(packed.get())));
    if (!QDir().mkpath(outputFolder))
        return Skipped::failure(kCannotWriteFile.arg(outputFolder, QString()));
    QStringList skipped;
    // Belongs to the archive handle and is reused for the next header, so it is not freed here or
    // kept beyond one round.
    archive_entry *entry = nullptr;
    while (true) {
        if (cancelled(progress))
            return Skipped::failure(TransferProgress::cancelledText());
        // Also passes over content the previous entry left unread, which lets extractEntry return
        // early for skipped entries.
        const int next = archive_read_next_header(packed.get(), &entry);
        if (next == ARCHIVE_EOF)
            break;
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN)
            return Skipped::failure(kCannotRead.arg(tarball, errorOf(packed.get())));
        if (Status extracted = extractEntry(packed.get(), entry, outputFolder, skipped); !extracted)
            return Skipped::failure(extracted.error());
    }
    if (progress)
        progress->finish();
    return skipped;
}
