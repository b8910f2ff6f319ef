/*
 * Checks that files and programs are handed over without a shell reading their names and without
 * holding up the caller. Scripts in a temporary folder take the place of the real programs: they
 * write what arguments they got to a record file, then create a second file ending in .done. The
 * tests run the Qt event loop while they wait. PATH belongs to the whole process, so the fixture
 * saves it and puts it back.
 */
#include "platform/platform_opener.h"

#include "support/is_ok.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Writes an executable script; the scripts stand in for the desktop's programs.
void writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    // Writes the buffered text out; Linux may also refuse to run a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray waitForFile(const QString &path)
{
    // Waits for the .done file because the record exists as soon as the shell opens it, before its
    // text is complete. After ten seconds it reads whatever is there, so the caller's comparison
    // fails instead of the test hanging.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path + QStringLiteral(".done")) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PlatformOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previousPath = qgetenv("PATH");
    }
    void TearDown() override { qputenv("PATH", previousPath); }

    QTemporaryDir folder;
    QByteArray previousPath;
};

TEST_F(PlatformOpenerTest, HandsAFileToTheDesktopAsOneArgument)
{
    const QString record = folder.filePath(QStringLiteral("opened"));
    writeScript(folder.filePath(QStringLiteral("xdg-open")),
                "printf '%s|%s' \"$#\" \"$1\" > '" + record.toUtf8() + "'; touch '" + record.toUtf8() + ".done'\n");
    // The script's folder comes first, so its xdg-open is found before an installed one. The old
    // entries stay because the script needs touch.
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + previousPath);

    // A command interpreter would split or run parts of this name.
    const QString path = folder.filePath(QStringLiteral("a & b^c; $(touch x) `y`.log"));
    ASSERT_TRUE(isOk(PlatformOpener().openFile(path)));
    // A count of 1 shows that the name arrived whole. The named file is never created, as the
    // script only records the name.
    EXPECT_EQ(QString::fromUtf8(waitForFile(record)), QStringLiteral("1|") + path);
}

TEST_F(PlatformOpenerTest, StartsAProgramWithoutArgumentsAndDrainsItsOutput)
{
    const QString record = folder.filePath(QStringLiteral("started"));
    QDir().mkpath(folder.filePath(QStringLiteral("a & b")));
    const QString program = folder.filePath(QStringLiteral("a & b/setup;1.sh"));
    // More output than a pipe holds: the program only finishes when someone reads it.
    writeScript(program, "head -c 1000000 /dev/zero; printf '%s' \"$#\" > '" + record.toUtf8() + "'; touch '" +
                             record.toUtf8() + ".done'\n");
    for (const bool exists : {true, false}) {
        // The callback writes here by reference, so this must outlive the wait below.
        std::optional<Status> started;
        // The opener is a temporary that is gone after this statement, so the callback has to
        // arrive without it.
        PlatformOpener().startProgram(exists ? program : folder.filePath(QStringLiteral("missing.exe")),
                                      [&started](const Status &status) { started = status; });
        // The call never waits for the start, not even for one that fails at once.
        EXPECT_FALSE(started.has_value());
        QDeadlineTimer deadline(10000);
        while (!started && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(started.has_value()) << exists;
        EXPECT_EQ(started->ok(), exists);
    }
    EXPECT_EQ(waitForFile(record), "0");
}

} // namespace
