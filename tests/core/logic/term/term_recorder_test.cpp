/*
 * Follows terminal output from the chunks given to a recorder to the bytes in its log file. The
 * tests cover the file name made from time and address, the markers that replace clearing
 * sequences, the file's permissions and the delay before text reaches the disk. Writes are
 * gathered in memory, so a test either stops the recorder before it reads the file or waits for a
 * flush. Recorders built without a folder write below the fixture's temporary data folder.
 */
#include "core/logic/term/term_log_folder.h"
#include "core/session/term_recorder.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as "<missing>", so it is never mistaken for an empty one.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

QString marker(const QString &list)
{
    return TermRecorder::kMarkerStart.toString() + list + TermRecorder::kMarkerEnd.toString();
}

TEST(TermRecorderName, IsTheStartSecondAndTheAddressAsOneFileNameSegment)
{
    const QDateTime start(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Dots and dashes are kept while separators and control characters become underscores. A run
    // of them gives a single underscore: the two colons of fe80::1 end up as fe80_1.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("10.0.0.5"), QStringLiteral("20240305140709-10.0.0.5")},
        {QStringLiteral("db-01"), QStringLiteral("20240305140709-db-01")},
        {QStringLiteral("../../etc/x"), QStringLiteral("20240305140709-.._.._etc_x")},
        {QStringLiteral("a\\b:c"), QStringLiteral("20240305140709-a_b_c")},
        {QStringLiteral("fe80::1"), QStringLiteral("20240305140709-fe80_1")},
        {QStringLiteral("x\ny\x7f"), QStringLiteral("20240305140709-x_y_")},
    };
    for (const auto &[address, name] : cases) {
        EXPECT_EQ(TermRecorder::recordingName(start, address), name) << address.toStdString();
        const TermRecorder recorder(name, QStringLiteral("/logs"));
        // The file must sit directly in the given folder, even for an address full of "../". The
        // recorder is not started here, only asked for its path.
        EXPECT_EQ(QFileInfo(recorder.filePath()).path(), QStringLiteral("/logs")) << address.toStdString();
    }
}

class TermRecorderTest : public ::testing::Test
{
protected:
    // Runs one whole recording and returns what it left in the file. Stopping comes before reading
    // because the last chunks may still be held in memory.
    QString record(const QStringList &chunks)
    {
        TermRecorder recorder(QStringLiteral("20240305140709-10.0.0.5"));
        EXPECT_TRUE(recorder.start());
        for (const QString &chunk : chunks)
            recorder.write(chunk);
        recorder.stop();
        QString text = readAll(recorder.filePath());
        // Recorders of the same name append to one file, so without this the next case would begin
        // with the text of the previous one.
        QFile::remove(recorder.filePath());
        return text;
    }

    TempDataFolder folder;
};

// Only the sequences that clear or reset the screen become a marker; everything else in the chunk
// stays where it was.
TEST_F(TermRecorderTest, ClearingSequencesBecomeMarkersAndTheRestIsKept)
{
    struct Case
    {
        const char *what;
        QStringList chunks;
        QString file;
    };
    // Clearing sequences that follow each other directly share one marker, joined by a comma,
    // while text between them gives each its own. The marker spells the escape character as the
    // four visible characters \x1b, so replaying it clears nothing. Erasing a line is not a clear
    // and passes through unchanged.
    const QList<Case> cases{
        {"plain", {QStringLiteral("ls\r\n"), QStringLiteral("a  b\r\n")}, QStringLiteral("ls\r\na  b\r\n")},
        {"colours", {QStringLiteral("\x1b[01;34mdir\x1b[0m "), QStringLiteral("\x1b[38;5;208mx\x1b[m")},
         QStringLiteral("\x1b[01;34mdir\x1b[0m \x1b[38;5;208mx\x1b[m")},
        {"screen clear", {QStringLiteral("\x1b[H\x1b[2J")}, marker(QStringLiteral("\\x1b[H, \\x1b[2J"))},
        {"erase line", {QStringLiteral("abc\x1b[K")}, QStringLiteral("abc\x1b[K")},
        {"full reset", {QStringLiteral("\x1b" "c")}, marker(QStringLiteral("\\x1bc"))},
        {"clear inside output", {QStringLiteral("before\x1b[H\x1b[2J\x1b[31mafter")},
         QStringLiteral("before") + marker(QStringLiteral("\\x1b[H, \\x1b[2J")) + QStringLiteral("\x1b[31mafter")},
        {"separate moves", {QStringLiteral("a\x1b[5;10Hb\x1b[Jc\x1b[1;1f")},
         QStringLiteral("a") + marker(QStringLiteral("\\x1b[5;10H")) + QStringLiteral("b") +
             marker(QStringLiteral("\\x1b[J")) + QStringLiteral("c") + marker(QStringLiteral("\\x1b[1;1f"))},
        {"chinese", {QStringLiteral("中文\r\n")}, QStringLiteral("中文\r\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(record(c.chunks), c.file) << c.what;
}

TEST_F(TermRecorderTest, WritesIntoDocumentsForItsOwnerOnlyAndAppendsToTheSameName)
{
    const QString path = TermLogFolder::path() + QStringLiteral("/20240305140709-10.0.0.5.log");
    ASSERT_TRUE(path.startsWith(folder.path()));
    ASSERT_TRUE(QDir().mkpath(TermLogFolder::path()));
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old|");
        // The file starts out readable by others, so the permission check at the end shows that
        // start() also narrows a file that already exists.
        existing.setPermissions(existing.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    }
    TermRecorder first(QStringLiteral("20240305140709-10.0.0.5"));
    // Text written before start() or after stop() is dropped, so neither this piece nor "after
    // stop|" appears in the expected content.
    first.write(QStringLiteral("before start|"));
    ASSERT_TRUE(first.start());
    EXPECT_EQ(first.filePath(), path);
    first.write(QStringLiteral("one|"));
    first.stop();
    first.write(QStringLiteral("after stop|"));
    TermRecorder second(QStringLiteral("20240305140709-10.0.0.5"));
    ASSERT_TRUE(second.start());
    second.write(QStringLiteral("two"));
    second.stop();

    EXPECT_EQ(readAll(path), QStringLiteral("old|one|two"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOwner);
}

// A running recording can be replayed up to a second behind; the chunks are gathered in between.
TEST_F(TermRecorderTest, RunningRecordingReachesTheFileWithinAFlushPeriodNotChunkByChunk)
{
    TermRecorder recorder(QStringLiteral("20240305140709-10.0.0.5"));
    ASSERT_TRUE(recorder.start());
    const auto onDisk = [&recorder] { return readAll(recorder.filePath()); };
    QString expected;
    // The event loop does not run during these writes, so the chunks can only pile up in the
    // recorder.
    for (int i = 0; i < 50; ++i) {
        const QString chunk = QStringLiteral("chunk %1|").arg(i);
        recorder.write(chunk);
        expected += chunk;
    }
    // The file already exists and is empty at this point; a file not yet created would read as
    // "<missing>" and fail here.
    EXPECT_EQ(onDisk(), QString()) << "no write per chunk";
    EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk() == expected; }, 3 * TermRecorder::kFlushMs)) << onDisk().toStdString();

    // A second write after the first flush checks that flushing goes on and is not done just once.
    recorder.write(QStringLiteral("later"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk() == expected + QStringLiteral("later"); }, 3 * TermRecorder::kFlushMs));
    // There is no wait between this write and the check below, so stop() itself has to put the
    // remaining text in the file.
    recorder.write(QStringLiteral("|last"));
    recorder.stop();
    EXPECT_EQ(onDisk(), expected + QStringLiteral("later|last"));
    QFile::remove(recorder.filePath());
}

} // namespace
