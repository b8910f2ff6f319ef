/*
 * Lists the recordings of a folder, decodes one away from the UI thread and reads date and address
 * out of a file name. The listing and both text functions lean on the same name layout: a
 * timestamp, a hyphen, then the address. Failures to read or decode reach the caller as a failed
 * Result with the path in its text.
 */
#include "term_log_manager.h"

#include "core/common/off_thread.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qsizetype kDateLength = 14;

Result<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so only the error state tells a short read
    // from a whole one.
    if (file.error() != QFileDevice::NoError)
        return Result<QString>::failure(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
    // Not stateless: a recording still being written may end inside a character, which is left out
    // until it is whole.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return Result<QString>::failure(path + QStringLiteral(" is not valid UTF-8"));
    return text;
}

} // namespace

QList<QFileInfo> TermLogManager::getLogFiles(const QString &folder)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    QList<QFileInfo> files;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.fileName().endsWith(QStringLiteral(".log")))
            files.append(entry);
    }
    // Descending paths mean newest first because the names start with a fixed-width date, year
    // foremost.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.absoluteFilePath() > b.absoluteFilePath(); });
    return files;
}

void TermLogManager::readLogFile(const QString &path, QObject *context, Read done)
{
    OffThread::run<Result<QString>>(context, [path] { return readText(path); }, std::move(done));
}

QString TermLogManager::dateText(const QString &fileName)
{
    // "20240305143015-myhost.log" gives "2024-03-05 14:30:15".
    const QString date = fileName.section(u'-', 0, 0);
    if (date.size() != kDateLength)
        return fileName;
    return date.mid(0, 4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2) + u' ' + date.mid(8, 2) + u':' +
           date.mid(10, 2) + u':' + date.mid(12, 2);
}

QString TermLogManager::addressText(const QString &fileName)
{
    if (!fileName.contains(u'-'))
        return {};
    // Both "20240305143015-myhost.log" and "20240305143015-myhost-2.log" give "myhost"; in the
    // second the suffix lies past the cut.
    return fileName.section(u'-', 1, 1).remove(QStringLiteral(".log"));
}
