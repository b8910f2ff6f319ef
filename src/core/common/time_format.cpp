/*
 * Writes date-times as local text; both getters for the current time go through formatDate and
 * differ only in the pattern.
 */
#include "core/common/time_format.h"

#include <QDebug>

namespace {

constexpr QStringView kFormatFailedText{u"日期格式化出错: "};
constexpr QLatin1StringView kInvalidTime{"invalid date-time"};

} // namespace

QString TimeFormat::getCurrentTimeStr()
{
    return formatDate(QDateTime::currentDateTime());
}

QString TimeFormat::getCurrentFormattedDate()
{
    return formatDate(QDateTime::currentDateTime(), kCompactPattern);
}

QString TimeFormat::formatDate(const QDateTime &time, QStringView pattern)
{
    if (!time.isValid()) {
        qWarning().noquote() << kFormatFailedText.toString() + kInvalidTime;
        return {};
    }
    // At UTC+2, 23:30 UTC becomes 01:30 of the next day.
    return time.toLocalTime().toString(pattern);
}
