/*
 * Opens a local file at a given offset and hands it out in chunks, printing progress as the bytes
 * go by. A caller gets either a file already positioned for reading or a failure text, which the
 * error hook also receives.
 */
#include "zmodem_sent_file.h"

#include "zmodem_file_name.h"
#include "zmodem_progress_line.h"
#include "core/common/error_hook.h"

#include <QFileInfo>

Result<std::unique_ptr<ZmodemSentFile>> ZmodemSentFile::open(const QString &path, qint64 offset, qint64 size,
                                                             Print print)
{
    using Opened = Result<std::unique_ptr<ZmodemSentFile>>;
    // The constructor is private, so std::make_unique cannot be used. The progress callback
    // captures this, so the object has to stay at one address.
    std::unique_ptr<ZmodemSentFile> file(new ZmodemSentFile(path, size, std::move(print)));
    if (!file->m_file.open(QIODevice::ReadOnly) || !file->m_file.seek(offset)) {
        const QString error = QStringLiteral("ZMODEM send of %1: %2").arg(path, file->m_file.errorString());
        ErrorHook::report(error);
        return Opened::failure(error);
    }
    return Opened(std::move(file));
}

ZmodemSentFile::ZmodemSentFile(const QString &path, qint64 size, Print print)
    : m_file(path), m_shownName(ZmodemFileName::printable(QFileInfo(path).fileName())), m_size(size),
      m_print(std::move(print)),
      m_progress([this](qint64 total) {
          // The last line of a finished file ends, so the prompt that follows starts on a line of its own.
          const QString end = total >= m_size ? QStringLiteral("\r\n") : QString();
          m_print(ZmodemProgressLine::text(m_shownName, total, m_size) + end);
      })
{
}

Result<QByteArray> ZmodemSentFile::read(qsizetype maxBytes)
{
    QByteArray bytes = m_file.read(maxBytes);
    // An empty result may simply mean the end of the file; the error state tells a failed read
    // from that.
    if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError) {
        const QString error = QStringLiteral("ZMODEM send of %1: %2").arg(m_file.fileName(), m_file.errorString());
        ErrorHook::report(error);
        return Result<QByteArray>::failure(error);
    }
    if (!bytes.isEmpty())
        m_progress.pass(bytes);
    return bytes;
}
