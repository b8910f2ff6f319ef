#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the account card computes from the stored account.
class UserInfoState
{
public:
    static constexpr char kNone[] = "--";
    static constexpr int kMaskedMinimum = 8;

    // "--" without an id or for one under 8 characters; else its first 4, "****", its last 4.
    static QString maskUserId(const std::optional<QString> &id);
    // Whole days from the ISO-8601 time (a blank may stand for "T"; no zone is local) to now,
    // towards zero; 0 when there is none or it cannot be read.
    static qint64 calculateDaysSinceRegistration(const std::optional<QString> &createAt,
                                                 const QDateTime &now = QDateTime::currentDateTime());
};
