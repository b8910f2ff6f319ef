/*
 * Checks the text forms of dates: given patterns, the default pattern, the current time, and an
 * invalid time, which yields empty text and one printed line.
 */
#include "core/common/time_format.h"

#include "support/console_capture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>


namespace {

TEST(TimeFormat, FormatsWithTheDatePatterns)
{
    // Month, day, hour, minute and second are single digits, so a lost leading zero would show.
    const QDateTime time(QDate(2024, 3, 5), QTime(7, 8, 9));
    const struct
    {
        const char16_t *pattern;
        const char *expected;
    } cases[] = {
        {u"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
        {u"yyyyMMddHHmmss", "20240305070809"},
        {u"yyyy-MM-dd HH:mm", "2024-03-05 07:08"},
    };
    EXPECT_EQ(TimeFormat::formatDate(time), QStringLiteral("2024-03-05 07:08:09"));
    for (const auto &c : cases)
        EXPECT_EQ(TimeFormat::formatDate(time, QStringView(c.pattern)), QLatin1String(c.expected));
    // An hour after noon tells the 24-hour clock from a 12-hour one, which the morning time above
    // can't do.
    EXPECT_EQ(TimeFormat::formatDate(QDateTime(QDate(2024, 3, 5), QTime(19, 0))), QStringLiteral("2024-03-05 19:00:00"));
}

TEST(TimeFormat, CurrentTimeTextsUseNow)
{
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
    const QString compact = TimeFormat::getCurrentFormattedDate();
    const QString readable = TimeFormat::getCurrentTimeStr();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(compact).hasMatch()) << compact.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(readable).hasMatch());
    // Allows for the minute turning over between the calls.
    EXPECT_LE(compact.left(12).toLongLong() - before.toLongLong(), 1);
}

TEST(TimeFormat, AnInvalidTimeGivesTheEmptyTextAndIsPrinted)
{
    ConsoleCapture console;
    // A default-constructed QDateTime is invalid.
    EXPECT_EQ(TimeFormat::formatDate(QDateTime()), QString());
    // Stops the test if nothing was printed, since front() needs at least one line.
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines().front().startsWith(QStringLiteral("日期格式化出错: ")));
}

} // namespace
