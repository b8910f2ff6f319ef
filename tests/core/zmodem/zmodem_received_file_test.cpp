/*
 * Checks the life of a received file on disk: create it in a folder, write the chunks, then finish
 * to give it its final name. Messages are collected in printed, and the folder is listed to see
 * which names exist at each stage.
 */
#include "core/zmodem/zmodem_received_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ZmodemReceivedFileTest : public ::testing::Test
{
protected:
    // Goes through the public factory. A failure is recorded and gives a null pointer, which the
    // tests do not check before use.
    std::unique_ptr<ZmodemReceivedFile> create(const QString &name, std::optional<qint64> size)
    {
        ZmodemFileInfo info;
        info.name = name;
        info.size = size;
        Result<std::unique_ptr<ZmodemReceivedFile>> file =
            ZmodemReceivedFile::create(folder.path(), info, [this](const QString &text) { printed << text; });
        EXPECT_TRUE(file.ok()) << file.error().toStdString();
        return file ? std::move(file).value() : nullptr;
    }
    // Hidden files are included, so that a temporary file cannot go unnoticed.
    QStringList names() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    QByteArray read(const QString &name) const
    {
        QFile file(QDir(folder.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    QStringList printed;
};

TEST_F(ZmodemReceivedFileTest, ProgressIsOneLineRewrittenAndTheFileTakesItsNameAtTheEnd)
{
    std::unique_ptr<ZmodemReceivedFile> file = create(QStringLiteral("logs/app.log"), 2048);
    ASSERT_TRUE(file->write(QByteArray(1024, 'a')).ok());
    ASSERT_TRUE(file->write(QByteArray(1024, 'b')).ok());
    EXPECT_FALSE(names().contains(QStringLiteral("app.log")));
    ASSERT_TRUE(file->finish().ok());
    // The messages keep the offered path, while the file on disk is only app.log. 1024 of 2048
    // bytes give 50.0%.
    EXPECT_EQ(printed, (QStringList{"\r\033[Klogs/app.log: 50.0%", "\r\033[Klogs/app.log: 100.0%", "\r\nReceived logs/app.log\r\n"}));
    EXPECT_EQ(names(), QStringList{"app.log"});
    EXPECT_EQ(read(QStringLiteral("app.log")), QByteArray(1024, 'a') + QByteArray(1024, 'b'));
}

TEST_F(ZmodemReceivedFileTest, WithoutASizeThereIsNoProgressAndAnExistingFileIsReplaced)
{
    QFile existing(QDir(folder.path()).filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly) && existing.write("old contents") > 0);
    existing.close();
    std::unique_ptr<ZmodemReceivedFile> file = create(QStringLiteral("a.txt"), std::nullopt);
    ASSERT_TRUE(file->write("new").ok());
    ASSERT_TRUE(file->finish().ok());
    EXPECT_EQ(printed, QStringList{"\r\nReceived a.txt\r\n"});
    EXPECT_EQ(read(QStringLiteral("a.txt")), "new");
}

TEST_F(ZmodemReceivedFileTest, AnUnfinishedReceiveLeavesNothing)
{
    // The temporary pointer dies at the end of this statement, with 5 of 10 bytes written and no
    // finish, so destroying the object must remove the partial file.
    create(QStringLiteral("half.bin"), 10)->write("12345");
    EXPECT_TRUE(names().isEmpty()) << names().join(u'|').toStdString();
}

} // namespace
