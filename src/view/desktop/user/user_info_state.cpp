/*
 * Turns optional account values into what the card shows, with a fallback for missing or
 * unreadable input.
 */
#include "view/desktop/user/user_info_state.h"

namespace {
constexpr int kShownEnds = 4;
constexpr qint64 kMicrosecondsPerDay = 86'400'000'000;
} // namespace

QString UserInfoState::maskUserId(const std::optional<QString> &id)
{
    // The minimum of 8 is twice the 4 characters shown at each end, so the ends cannot overlap:
    // "abcdefgh" becomes "abcd****efgh".
    if (!id || id->size() < kMaskedMinimum)
        return QString::fromLatin1(kNone);
    return id->left(kShownEnds) + QStringLiteral("****") + id->right(kShownEnds);
}

qint64 UserInfoState::calculateDaysSinceRegistration(const std::optional<QString> &createAt, const QDateTime &now)
{
    if (!createAt || createAt->isEmpty())
        return 0;
    QString text = *createAt;
    // Index 10 directly follows a date such as 2024-05-01, so no other blank is touched.
    if (text.size() > 10 && text[10] == u' ')
        text[10] = u'T';
    const QDateTime then = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!then.isValid())
        return 0;
    // Milliseconds are the finest unit QDateTime keeps; the division drops the rest towards zero.
    return then.msecsTo(now) * 1000 / kMicrosecondsPerDay;
}
