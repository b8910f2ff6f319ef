/*
 * Converts times to and from ISO text, keeping local times local and turning other valid times
 * into UTC.
 */
#include "core/model/iso_date_time.h"

namespace {
const QString kLocalForm = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
const QString kUtcForm = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
}

QString IsoDateTime::format(const QDateTime &time)
{
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(kLocalForm);
    // The pattern's Z is literal text, so the conversion must come first: 12:00 at +02:00 is
    // written as 10:00:00.000Z.
    return time.toUTC().toString(kUtcForm);
}

QDateTime IsoDateTime::parse(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return time;
    return time.toUTC();
}
