/*
 * Stores a received file under a temporary name and gives it its final one at the end. Creation
 * opens the temporary file, each write goes through the progress counter into it, and finishing
 * flushes, closes, chooses the target and moves the file there. Failures while writing or
 * finishing are reported and returned with the same text.
 */
#include "zmodem_received_file.h"

#include "zmodem_file_name.h"
#include "zmodem_progress_line.h"
#include "core/common/error_hook.h"
#include "platform/file_durability.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kTemporaryTemplate = QStringLiteral(".ovrant-zmodem-XXXXXX.part");

bool isFree(const QString &path)
{
    // exists() follows links, so a link to nothing would look free without the first test.
    const QFileInfo info(path);
    return !info.isSymLink() && !info.exists();
}

} // namespace

Result<std::unique_ptr<ZmodemReceivedFile>> ZmodemReceivedFile::create(const QString &folder,
                                                                       const ZmodemFileInfo &info, Print print)
{
    std::unique_ptr<ZmodemReceivedFile> file(new ZmodemReceivedFile(folder, info, std::move(print)));
    if (!file->m_file.open())
        return Result<std::unique_ptr<ZmodemReceivedFile>>::failure(
            QStringLiteral("Cannot create a file in %1: %2").arg(folder, file->m_file.errorString()));
    return file;
}

// The initializers read m_folder and m_info because the parameters are already moved from; this
// depends on the order in which the members are declared. The progress callback holds this, so the
// object must stay at its address.
ZmodemReceivedFile::ZmodemReceivedFile(QString folder, ZmodemFileInfo info, Print print)
    : m_folder(std::move(folder)), m_info(std::move(info)), m_shownName(ZmodemFileName::printable(m_info.name)),
      m_print(std::move(print)), m_file(QDir(m_folder).filePath(kTemporaryTemplate)),
      m_progress([this](qint64 total) {
          if (m_info.size)
              m_print(ZmodemProgressLine::text(m_shownName, total, *m_info.size));
      })
{
}

Status ZmodemReceivedFile::write(QByteArrayView chunk)
{
    const QByteArrayView counted = m_progress.pass(chunk);
    if (m_file.write(counted.data(), counted.size()) != counted.size())
        return failed(QStringLiteral("Cannot write"));
    return {};
}

Status ZmodemReceivedFile::finish()
{
    // Buffered bytes may fail only here, for example on a full disk, so this comes before the
    // target is touched.
    if (!m_file.flush())
        return failed(QStringLiteral("Cannot write"));
    m_file.close();
    // The name is chosen only now, so files that appeared in the folder during the transfer count.
    const QString target = targetPath();
    const Status moved = FileDurability::replace(m_file.fileName(), target);
    if (!moved)
        return failed(QStringLiteral("Cannot rename to %1: %2").arg(target, moved.error()));
    // Until here the destructor removes the temporary file, which cleans up after each failure
    // above.
    m_file.setAutoRemove(false);
    // The prompt that follows starts on a line of its own.
    m_print(kReceivedText.toString() + m_shownName + QStringLiteral("\r\n"));
    return {};
}

QString ZmodemReceivedFile::targetPath() const
{
    const QString name = ZmodemFileName::safeName(m_info.name);
    const QDir folder(m_folder);
    const QFileInfo target(folder.filePath(name));
    // isFile() follows links as well, so a link to a plain file has to be ruled out first.
    if (!target.isSymLink() && (!target.exists() || target.isFile()))
        return target.filePath();
    const QFileInfo parts(name);
    const QString suffix = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    // Only the last suffix is split off: "a.tar.gz" tries "a.tar (1).gz", then "a.tar (2).gz".
    for (int number = 1;; ++number) {
        const QString candidate = folder.filePath(QStringLiteral("%1 (%2)%3").arg(parts.completeBaseName()).arg(number).arg(suffix));
        if (isFree(candidate))
            return candidate;
    }
}

Status ZmodemReceivedFile::failed(const QString &what)
{
    const QString error = QStringLiteral("ZMODEM receive of %1: %2 (%3)").arg(m_shownName, what, m_file.errorString());
    ErrorHook::report(error);
    return Status::failure(error);
}
