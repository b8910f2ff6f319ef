/*
 * Checks, with plain values and a fixed current time, how the account card masks a user id and
 * counts the days since registration.
 */
#include "view/desktop/user/user_info_state.h"

#include <gtest/gtest.h>

TEST(UserInfoStateTest, MasksTheId)
{
    // Eight characters are the least that get masked, as four at each end; a shorter or absent id
    // becomes dashes.
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {std::nullopt, "--"}, {"1234567", "--"}, {"12345678", "1234****5678"}, {"abcdefghij", "abcd****ghij"}};
    for (const auto &[id, shown] : cases)
        EXPECT_EQ(UserInfoState::maskUserId(id), QString::fromLatin1(shown)) << shown;
}

TEST(UserInfoStateTest, CountsWholeDaysTowardsZero)
{
    const QDateTime now = QDateTime::fromString(QStringLiteral("2025-03-10T12:00:00"), Qt::ISODate);
    const auto at = [&now](qint64 hours) { return now.addSecs(hours * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    // Part days are cut off towards zero: 36 hours ago gives 1, and 36 hours ahead gives -1 rather
    // than -2. A date with a "T" is read as well, while unreadable, null or absent text counts as
    // 0.
    const std::pair<std::optional<QString>, qint64> cases[] = {
        {at(-36), 1}, {at(-23), 0}, {at(36), -1}, {at(-24 * 400), 400}, {QStringLiteral("2025-03-08T12:00:00"), 2},
        {QStringLiteral("not a date"), 0}, {QString(), 0}, {std::nullopt, 0},
    };
    for (const auto &[created, days] : cases)
        EXPECT_EQ(UserInfoState::calculateDaysSinceRegistration(created, now), days) << created.value_or("none").toStdString();
}
