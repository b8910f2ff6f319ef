#pragma once

#include <QDateTime>
#include <QString>

// Times in the JSON forms: "T" between date and time, always milliseconds, "Z" for UTC and
// no suffix for a local time.
namespace IsoDateTime {
// A time that is neither UTC nor local (a fixed offset or a zone) is written as UTC.
QString format(const QDateTime &time);
// An invalid time when the text is no ISO-8601 date-time; a numeric offset gives UTC.
QDateTime parse(const QString &text);
}
