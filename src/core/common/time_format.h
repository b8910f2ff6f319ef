#pragma once

#include <QDateTime>
#include <QString>

// Local date-time texts with the patterns yyyy, MM, dd, HH, mm, ss.
class TimeFormat
{
public:
    static constexpr QStringView kDefaultPattern{u"yyyy-MM-dd HH:mm:ss"};
    static constexpr QStringView kCompactPattern{u"yyyyMMddHHmmss"};

    static QString getCurrentTimeStr();
    static QString getCurrentFormattedDate();
    // The empty text, after printing why, when the time cannot be formatted.
    static QString formatDate(const QDateTime &time, QStringView pattern = kDefaultPattern);
};
