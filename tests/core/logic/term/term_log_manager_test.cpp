/*
 * Checks how recordings of terminal output are listed, how their file names are taken apart and
 * how their bytes become text. The listing and reading tests set up a TempDataFolder before they
 * ask for a path or write a file. Reading answers through a callback, so readNow waits for it and
 * hands the answer back as a value.
 */
#include "core/logic/term/term_log_folder.h"
#include "core/logic/term/term_log_manager.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Turns the callback into a return value by running the event loop until the answer arrives. If
// the wait times out the result is an empty optional, so callers check the optional itself before
// they look at ok().
std::optional<Result<QString>> readNow(const QString &path)
{
    QObject context;
    std::optional<Result<QString>> answer;
    TermLogManager::readLogFile(path, &context, [&](Result<QString> text) { answer = std::move(text); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    return answer;
}

TEST(TermLogManager, ListsTheRecordingFilesNewestFirstAndCreatesTheFolder)
{
    TempDataFolder folder;
    const QString logs = TermLogFolder::path();
    ASSERT_FALSE(QDir(logs).exists());
    EXPECT_TRUE(TermLogManager::getLogFiles().isEmpty());
    ASSERT_TRUE(QDir(logs).exists());

    for (const char *name : {"20240305140709-10.0.0.5.log", "20240306090000-10.0.0.5.log", "20240306090000-10.0.0.9.log",
                             "notes.log", "other.txt", "x.log.bak"})
        writeFile(logs + '/' + QLatin1String(name), "x");
    // A folder whose name ends in .log must not show up among the files.
    ASSERT_TRUE(QDir(logs).mkdir(QStringLiteral("folder.log")));

    QStringList names;
    for (const QFileInfo &file : TermLogManager::getLogFiles())
        names.append(file.fileName());
    // The order is by descending name, not by file time: "n" sorts above "2", so notes.log leads,
    // and within the same second the address ending in 9 comes before the one ending in 5.
    EXPECT_EQ(names, (QStringList{"notes.log", "20240306090000-10.0.0.9.log", "20240306090000-10.0.0.5.log",
                                  "20240305140709-10.0.0.5.log"}));
}

TEST(TermLogManager, NamesGiveTheStartTimeAndTheAddress)
{
    struct Case
    {
        QString name;
        QString date;
        QString address;
    };
    // Date and address are judged separately: 2024-x.log has no full start time, so its whole name
    // stands in for the date, yet its address is still x.
    const QList<Case> cases{
        {"20240306090000-10.0.0.5.log", "2024-03-06 09:00:00", "10.0.0.5"},
        {"notes.log", "notes.log", ""},
        {"20240306090000-db-01.log", "2024-03-06 09:00:00", "db"},
        {"2024-x.log", "2024-x.log", "x"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TermLogManager::dateText(c.name), c.date) << c.name.toStdString();
        EXPECT_EQ(TermLogManager::addressText(c.name), c.address) << c.name.toStdString();
    }
}

TEST(TermLogManager, ReadsUtf8AndRefusesWhatIsNot)
{
    TempDataFolder folder;
    writeFile(folder.filePath("good.log"), "\x1b[31m中文\x1b[0m");
    // 0xff occurs nowhere in UTF-8, so this is refused, while the two bytes ending running.log are
    // the valid start of a three-byte character.
    writeFile(folder.filePath("bad.log"), "ok\xff\xfe");
    // A recording still being written may end inside a character: the text before it replays.
    writeFile(folder.filePath("running.log"), "$ echo 中文\r\n\xe4\xb8");

    const std::optional<Result<QString>> good = readNow(folder.filePath("good.log"));
    ASSERT_TRUE(good && good->ok());
    EXPECT_EQ(good->value(), QStringLiteral("\x1b[31m中文\x1b[0m"));
    const std::optional<Result<QString>> running = readNow(folder.filePath("running.log"));
    ASSERT_TRUE(running && running->ok());
    EXPECT_EQ(running->value(), QStringLiteral("$ echo 中文\r\n"));
    for (const char *name : {"bad.log", "missing.log"}) {
        const std::optional<Result<QString>> read = readNow(folder.filePath(name));
        ASSERT_TRUE(read) << name;
        EXPECT_FALSE(read->ok()) << name;
    }
}

} // namespace
