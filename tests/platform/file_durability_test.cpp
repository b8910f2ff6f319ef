/*
 * Checks the calls that make file changes last: swapping one file in for another, flushing an open
 * file and flushing a folder. The tests use real files in a temporary folder. Failures are
 * compared with the system's own error text, so the reported reason has to be the true one, with
 * the path beside it.
 */
#include "platform/file_durability.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {
class FileDurabilityTest : public ::testing::Test
{
protected:
    // A failed ASSERT ends only this helper, not the test that called it. The content is written
    // out when the local file object closes.
    void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that cannot be opened reads as empty, so compare the result only with content that is
    // not empty.
    QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(FileDurabilityTest, ReplaceSwapsInTheNewFileOverTheOld)
{
    const QString from = folder.filePath(QStringLiteral("hosts.kvsc"));
    const QString to = folder.filePath(QStringLiteral("hosts.kvs"));
    write(to, "old frames");
    write(from, "compacted");

    const Status status = FileDurability::replace(from, to);
    ASSERT_TRUE(status.ok()) << status.error().toStdString();
    EXPECT_EQ(read(to), "compacted");
    EXPECT_FALSE(QFile::exists(from));
}

TEST_F(FileDurabilityTest, FlushesFilesAndFolders)
{
    QFile file(folder.filePath(QStringLiteral("data")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("frame");
    // Hands QFile's own buffer to the system first; a flush at system level cannot see data still
    // held there.
    ASSERT_TRUE(file.flush());
    EXPECT_TRUE(FileDurability::flush(file).ok());
    EXPECT_TRUE(FileDurability::flushFolder(folder.path()).ok());
}

TEST_F(FileDurabilityTest, FailuresNameThePathAndTheReason)
{
    const QString missing = folder.filePath(QStringLiteral("missing"));
    // Never opened, so it has no valid descriptor to flush, hence EBADF.
    QFile closed(missing);
    const struct
    {
        const char *name;
        std::function<Status()> run;
        int reason;
    } cases[] = {
        {"flush of a closed file", [&] { return FileDurability::flush(closed); }, EBADF},
        {"flush of a missing folder", [&] { return FileDurability::flushFolder(missing); }, ENOENT},
        {"replace from a missing file", [&] { return FileDurability::replace(missing, folder.filePath("to")); }, ENOENT},
    };
    for (const auto &c : cases) {
        const Status status = c.run();
        EXPECT_FALSE(status.ok()) << c.name;
        // The three cases fail on the same path, so one check serves them.
        EXPECT_TRUE(status.error().contains(missing)) << c.name << ": " << status.error().toStdString();
        EXPECT_TRUE(status.error().contains(qt_error_string(c.reason))) << c.name << ": " << status.error().toStdString();
    }
}
}
