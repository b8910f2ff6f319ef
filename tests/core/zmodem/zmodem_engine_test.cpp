/*
 * Runs the engine against the real sz and rz programs, with temporary folders standing for the two
 * sides. The fixture's handlers turn the engine's offers and requests into files, ask the test
 * pickers for paths and collect their messages in printed. A test sets the pickers and files
 * first, then starts the pipe, waits for it to finish and compares the bytes on disk.
 */
#include "lrzsz_pipe.h"
#include "test_pickers.h"
#include "core/zmodem/zmodem_file_handlers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Every byte value, the escaped ones after "@" too, then random bytes.
QByteArray hardBytes(qsizetype randomSize)
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value)).append('@').append(char(value));
    return bytes + randomBytes(randomSize, 7);
}

// The marker keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ZmodemEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(remote.isValid() && local.isValid());
        pickers->folder = local.path();
    }

    // Built on first use, and one pipe serves the whole test. Its callbacks use handlers, so it
    // must not outlive them.
    LrzszPipe &pipe()
    {
        if (!m_pipe)
            m_pipe = std::make_unique<LrzszPipe>(
                [this](std::shared_ptr<ZmodemIncomingOffer> offer) { handlers.handleFileOffer(offer); },
                [this](std::shared_ptr<ZmodemFileRequest> request) { handlers.handleFileRequest(request); });
        return *m_pipe;
    }

    QTemporaryDir remote;
    QTemporaryDir local;
    std::shared_ptr<TestPickers> pickers = std::make_shared<TestPickers>();
    QStringList printed;
    // Must stay below pickers, which its initializer reads. The same object serves as folder
    // picker and file picker.
    ZmodemFileHandlers handlers{[this](const QString &text) { printed << text; }, pickers, pickers};

private:
    // Declared last so that it is destroyed first, while the handlers its callbacks refer to still
    // exist.
    std::unique_ptr<LrzszPipe> m_pipe;
};

TEST_F(ZmodemEngineTest, ReceivesABatchFromSzWithEveryByteValueIntact)
{
    const QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("hard.bin"), hardBytes(300000)}, {QStringLiteral("empty"), {}}, {QStringLiteral("a.txt"), "a\n"}};
    QStringList names;
    for (const auto &[name, bytes] : files) {
        ASSERT_TRUE(writeFile(QDir(remote.path()).filePath(name), bytes));
        names << name;
    }
    // sz itself writes "rz" and a carriage return ahead of its first header, which is why the
    // terminal is expected to hold them after the text given here.
    pipe().start(QStringLiteral("sz"), names, remote.path(), "before\r\n");
    ASSERT_TRUE(pipe().finishes());
    EXPECT_EQ(pipe().process().exitCode(), 0);
    for (const auto &[name, bytes] : files)
        EXPECT_EQ(readAll(QDir(local.path()).filePath(name)), bytes) << name.toStdString();
    // Hidden files are counted too, so a temporary file left behind would make the number differ.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), files.size());
    // Nothing of the protocol reaches the terminal, the sender's closing "OO" included.
    EXPECT_EQ(pipe().terminal, "before\r\nrz\r");
    EXPECT_EQ(pickers->asked, 1) << "the folder is asked once for the whole batch";
    EXPECT_TRUE(printed.contains(QStringLiteral("\r\nReceived empty\r\n")));
    EXPECT_EQ(printed.last(), QStringLiteral("\r\nReceived a.txt\r\n"));
    EXPECT_TRUE(printed.contains(QStringLiteral("\r\033[Khard.bin: 100.0%")));
}

TEST_F(ZmodemEngineTest, SendsAPickedFileToRz)
{
    const QByteArray bytes = hardBytes(700000);
    pickers->file = QDir(local.path()).filePath(QStringLiteral("up.bin"));
    ASSERT_TRUE(writeFile(*pickers->file, bytes));
    pipe().start(QStringLiteral("rz"), {}, remote.path());
    ASSERT_TRUE(pipe().finishes());
    EXPECT_EQ(pipe().process().exitCode(), 0);
    EXPECT_EQ(readAll(QDir(remote.path()).filePath(QStringLiteral("up.bin"))), bytes);
    EXPECT_EQ(printed.last(), QStringLiteral("\r\033[Kup.bin: 100.0%\r\n"));
}

// rz -r keeps what it has in whole KiB.
TEST_F(ZmodemEngineTest, RzResumesFromTheBytesItHas)
{
    const QByteArray bytes = randomBytes(5000, 9);
    pickers->file = QDir(local.path()).filePath(QStringLiteral("res.bin"));
    ASSERT_TRUE(writeFile(*pickers->file, bytes));
    // These bytes differ from the start of the source on purpose: if they are still there at the
    // end, the engine sent only what follows offset 2048.
    ASSERT_TRUE(writeFile(QDir(remote.path()).filePath(QStringLiteral("res.bin")), QByteArray(2048, 'k')));
    pipe().start(QStringLiteral("rz"), {QStringLiteral("-r")}, remote.path());
    ASSERT_TRUE(pipe().finishes());
    EXPECT_EQ(readAll(QDir(remote.path()).filePath(QStringLiteral("res.bin"))), QByteArray(2048, 'k') + bytes.sliced(2048));
    // Progress counts the bytes sent in this run, not the offset: 5000 - 2048 = 2952, and 2952 /
    // 5000 is 59.0%.
    EXPECT_EQ(printed.last(), QStringLiteral("\r\033[Kres.bin: 59.0%")) << printed.join(u'|').toStdString();
}

} // namespace
