/*
 * Builds timestamped records and appends them to one text file. Queued records travel through the
 * application object's event loop, immediate ones are written on the calling thread, and both end
 * in append(), which finds the path, creates the folder and writes. A failure at any of these
 * steps comes back as a Status and is printed by logErrorNow().
 */
#include "core/common/error_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

void ErrorLog::logErrorToFile(const QString &text)
{
    // With no application object there is no event loop to post to, so the record is written at
    // once.
    if (!QCoreApplication::instance())
        return logErrorNow(text);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { logErrorNow(text); }, Qt::QueuedConnection);
}

void ErrorLog::logErrorNow(const QString &text)
{
    const Status written = append(text);
    if (!written)
        qWarning().noquote() << kFailedText.toString() + written.error();
}

QString ErrorLog::timestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    // floor rounds towards the past, which keeps the remainder within 0 to 999 even before 1970:
    // -1 microsecond becomes -1 ms plus 999.
    const auto milliseconds = floor<std::chrono::milliseconds>(sinceEpoch);
    const auto micros = (sinceEpoch - milliseconds).count();
    const QString local = QDateTime::fromMSecsSinceEpoch(milliseconds.count()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (micros == 0)
        return local;
    // Padded to three digits: 5 microseconds after .123 reads .123005.
    return local + QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
}

Result<QString> ErrorLog::filePath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return Result<QString>::failure(QStringLiteral("no Documents folder"));
    return QDir(documents).filePath(kFolderName + u'/' + kFileName);
}

Status ErrorLog::append(const QString &text)
{
    const Result<QString> path = filePath();
    if (!path)
        return Status::failure(path.error());
    const QString folder = QFileInfo(path.value()).path();
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("cannot create %1").arg(folder));
    const QByteArray record = (timestamp(std::chrono::system_clock::now()) + u'\n' + text + QStringLiteral("\n\n")).toUtf8();
    QFile file(path.value());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Status::failure(file.errorString());
    // One write per record, so records of errors close together never interleave.
    if (file.write(record) != record.size())
        return Status::failure(file.errorString());
    qInfo().noquote() << kWrittenText.toString() + path.value();
    return {};
}
