/*
 * Exercises file copying and folder creation on real files in a temporary folder, checking both
 * the disk and the text printed to the console. The fixture's folder is created anew for each test
 * and removed with it, so names can repeat between tests. Console capture starts after the setup
 * steps, which keeps their output out of the compared lines.
 */
#include "core/common/file_util.h"

#include "support/console_capture.h"
#include "support/is_ok.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

class FileUtilTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    // A failed ASSERT_TRUE leaves this helper only; the calling test is marked failed but carries
    // on. The content is flushed when the file object goes out of scope.
    void write(const QString &name, const QByteArray &content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that can't be opened reads as empty, so only a comparison with non-empty text proves
    // that it exists.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(FileUtilTest, CopyReplacesAnExistingTarget)
{
    write(QStringLiteral("edited.txt"), "new text");
    // Longer than the new text on purpose: overwriting without truncating would leave " that is
    // longer" behind.
    write(QStringLiteral("backup.txt"), "old text that is longer");
    ConsoleCapture console;
    FileUtil::copyFile(path(QStringLiteral("edited.txt")), path(QStringLiteral("backup.txt")));
    EXPECT_EQ(read(QStringLiteral("backup.txt")), "new text");
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("文件已成功复制到: ") + path(QStringLiteral("backup.txt"))});
}

TEST_F(FileUtilTest, CopyFailuresAreOnlyPrinted)
{
    write(QStringLiteral("source.txt"), "text");
    const struct
    {
        const char *name;
        QString source;
        QString target;
        QString printed;
    } cases[] = {
        {"missing source", path(QStringLiteral("gone.txt")), path(QStringLiteral("copy.txt")),
         QStringLiteral("源文件不存在: ") + path(QStringLiteral("gone.txt"))},
        {"target folder missing", path(QStringLiteral("source.txt")), path(QStringLiteral("no/such/copy.txt")),
         QStringLiteral("复制文件时发生错误: ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        FileUtil::copyFile(c.source, c.target);
        EXPECT_FALSE(QFile::exists(c.target));
        ASSERT_EQ(console.lines().size(), 1);
        // Only the start is compared, because the second case doesn't fix the detail that follows
        // the prefix.
        EXPECT_TRUE(console.lines().front().startsWith(c.printed)) << console.lines().front().toStdString();
    }
}

TEST_F(FileUtilTest, EnsuresAFolderWithItsParents)
{
    const QString nested = path(QStringLiteral("a/b/c"));
    EXPECT_TRUE(isOk(FileUtil::ensureDirectoryExists(nested)));
    EXPECT_TRUE(QDir(nested).exists());

    ConsoleCapture console;
    EXPECT_TRUE(isOk(FileUtil::ensureDirectoryExists(nested)));
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("Directory already exists: ") + nested});

    // A plain file standing where a parent folder is needed makes the creation fail.
    write(QStringLiteral("file"), "in the way");
    EXPECT_FALSE(FileUtil::ensureDirectoryExists(path(QStringLiteral("file/sub"))).ok());
}

} // namespace
