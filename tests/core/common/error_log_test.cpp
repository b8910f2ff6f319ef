/*
 * Pins when an error record is written, what it looks like and what the console says about it.
 * Logging only queues the record; the tests deliver posted events themselves, then read the file
 * under the redirected documents folder. Captured console output tells a written record from a
 * lost one. The timestamp format is checked apart, on a fixed moment.
 */
#include "core/common/error_log.h"

#include "support/console_capture.h"
#include "support/temp_data_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>


namespace {

class ErrorLogTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString logPath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ovrant/error_logs.log");
    }

    QString readLog() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    static void logAndFlush(const QString &text)
    {
        ErrorLog::logErrorToFile(text);
        QCoreApplication::sendPostedEvents();
    }

    TempDataFolder folder;
};

bool printed(const ConsoleCapture &console, const QString &prefix)
{
    return std::ranges::any_of(console.lines(), [&](const QString &line) { return line.startsWith(prefix); });
}

TEST_F(ErrorLogTest, AppendsWholeRecordsSeparatedByABlankLine)
{
    // Stops before anything is written if the redirection isn't in force, since the record would
    // otherwise land in the user's own documents.
    ASSERT_TRUE(logPath().startsWith(folder.path())) << "the log must stay inside the test folder";
    // The folder has to be missing at the start, so that the first record proves it gets created
    // along with the file.
    ASSERT_FALSE(QDir(QFileInfo(logPath()).path()).exists());
    ConsoleCapture console;
    logAndFlush(QStringLiteral("Uncaught error:\nfirst\n#0 frame"));
    logAndFlush(QStringLiteral("UI toolkit error:\nsecond\nnull"));

    // The fraction has three or six digits because microseconds appear only when there are any.
    const QString stamp = QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?)");
    const QRegularExpression expected(QStringLiteral("^(%1)\nUncaught error:\nfirst\n#0 frame\n\n(%1)\nUI toolkit error:\nsecond\nnull\n\n$")
                                          .arg(stamp));
    const QRegularExpressionMatch match = expected.match(readLog());
    ASSERT_TRUE(match.hasMatch()) << readLog().toStdString();
    // Local time, written when the record is appended.
    const QDateTime first = QDateTime::fromString(match.captured(1).left(23), Qt::ISODateWithMs);
    EXPECT_LE(qAbs(first.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(console.lines().contains(QStringLiteral("日志已写入: ") + logPath()));
}

TEST_F(ErrorLogTest, AppendsOnlyFromTheEventLoop)
{
    ErrorLog::logErrorToFile(QStringLiteral("later"));
    // Posted events haven't been delivered yet, so a file here would mean the caller's own thread
    // of control did the writing.
    EXPECT_FALSE(QFile::exists(logPath()));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(readLog().contains(QStringLiteral("\nlater\n\n")));
}

TEST_F(ErrorLogTest, AnUnwritableLogIsOnlyPrinted)
{
    // Root ignores file modes, so the log is made unwritable by putting a folder or a file in its way.
    const struct
    {
        const char *name;
        QString folderInTheWay;
        QString fileInTheWay;
    } cases[] = {
        {"log file is a folder", logPath(), {}},
        {"log folder is a file", {}, QFileInfo(logPath()).path()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The table's paths were computed before this folder was made, so below they only tell
        // which case is running; the path to block is asked for again through logPath().
        TempDataFolder fresh;
        // Opening a file for writing creates no folders, so the blocking file needs its parent to
        // exist.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (!c.folderInTheWay.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(logPath()));
        }
        if (!c.fileInTheWay.isEmpty()) {
            QFile blocker(QFileInfo(logPath()).path());
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        ConsoleCapture console;
        logAndFlush(QStringLiteral("lost"));
        EXPECT_TRUE(printed(console, QStringLiteral("写入日志时出错: ")));
        EXPECT_FALSE(printed(console, QStringLiteral("日志已写入: ")));
    }
}

TEST(ErrorLogTimestamp, AddsMicrosecondsOnlyWhenThereAreAny)
{
    // Built from local date and time, so the expected strings hold in whatever time zone the test
    // runs.
    const QDateTime local(QDate(2026, 12, 14), QTime(19, 5, 12, 345));
    const auto base = std::chrono::system_clock::time_point(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
    // The microseconds are padded to three digits: 5 after .345 gives .345005, not .3455.
    const struct
    {
        int micros;
        const char *expected;
    } cases[] = {
        {0, "2026-12-14T19:05:12.345"},
        {678, "2026-12-14T19:05:12.345678"},
        {5, "2026-12-14T19:05:12.345005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorLog::timestamp(base + std::chrono::microseconds(c.micros)), QLatin1String(c.expected)) << c.micros;
}

} // namespace
