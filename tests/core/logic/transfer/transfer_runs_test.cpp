/*
 * Runs uploads and downloads against a real SSH server and checks the files on both sides, which
 * works because the remote folder is also a local temporary folder that the tests can read
 * directly. A test starts a transfer, waits on the task's status, error or transferred count, and
 * then looks at the files, the leftovers and the toasts. Tests that interrupt a transfer use large
 * files and first wait until some bytes have moved, so that the pause, cancel or disconnect falls
 * in the middle.
 */
#include "transfer_fixture.h"

#include "core/logic/transfer/transfer_runs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>

namespace {

using TransferRunsTest = TransferFixture;

// Sizes around the write size (32 KiB) and the read size (128 KiB), up and back down, by content.
TEST_F(TransferRunsTest, FilesOfEverySizeGoUpAndComeBackWhole)
{
    // Both limits are taken one below, exactly and one above. The last size, 3145733, is 24 full
    // reads of 131072 bytes and a rest of 5; 0 and 1 cover the empty and the smallest file.
    const QList<qint64> sizes{0, 1, 32767, 32768, 32769, 131071, 131072, 131073, 3 * 1024 * 1024 + 5};
    for (const qint64 size : sizes) {
        const QString name = QStringLiteral("f%1.bin").arg(size);
        write(local(name), contentOf(size));
        const auto up = upload(local(name), remoteFolder());
        ASSERT_TRUE(reaches(up, TransferStatus::kDone)) << size << up->error.value().toStdString();
        EXPECT_EQ(digestOf(remote(name)), digestOf(local(name))) << size;
        EXPECT_EQ(up->transferred.value(), size);
        const QStringList left = QDir(remoteFolder()).entryList({QStringLiteral("*.tmp")});
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();

        const auto down = download(remote(name));
        ASSERT_TRUE(reaches(down, TransferStatus::kDone)) << size << down->error.value().toStdString();
        EXPECT_EQ(digestOf(QDir(downloads()).filePath(name)), digestOf(local(name))) << size;
        EXPECT_FALSE(QFileInfo::exists(QDir(downloads()).filePath(name + ".part")));
        // An empty file has no bytes to count, so its percentage stays at 0 although the task is
        // done.
        EXPECT_EQ(down->percent.value(), size == 0 ? 0.0 : 100.0);
    }
}

TEST_F(TransferRunsTest, AQuarterGigabyteGoesUpAndDownByDigest)
{
    const QString name = QStringLiteral("big.bin");
    {
        // The inner scope closes the file, which flushes its buffer, before the upload reads it.
        QFile file(local(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block = contentOf(1024 * 1024);
        for (int i = 0; i < 256; ++i) {
            QByteArray piece = block;
            // The first four bytes of each block become its number, 0000 to 0255. Without it all
            // 256 blocks would be alike, and two swapped blocks would leave the digest unchanged.
            piece.replace(0, 4, QByteArray::number(i).rightJustified(4, '0'));
            ASSERT_EQ(file.write(piece), piece.size());
        }
    }
    const auto up = upload(local(name), remoteFolder());
    ASSERT_TRUE(reaches(up, TransferStatus::kDone, 600000)) << up->error.value().toStdString();
    EXPECT_EQ(digestOf(remote(name)), digestOf(local(name)));
    const auto down = download(remote(name));
    ASSERT_TRUE(reaches(down, TransferStatus::kDone, 600000)) << down->error.value().toStdString();
    EXPECT_EQ(digestOf(QDir(downloads()).filePath(name)), digestOf(local(name)));
}

// Names travel as they are: quotes, blanks, CJK; a name that holds a Windows separator lands in the download
// folder, never beside it.
TEST_F(TransferRunsTest, NamesWithQuotesBlanksAndCjkKeepTheirNames)
{
    for (const QString &name : {QStringLiteral("it's a file.txt"), QStringLiteral("文件 名.txt"), QStringLiteral("..\\x")}) {
        // Each file holds its own name as content, so a mix-up between the files would show when
        // it is read back.
        write(local(name), name.toUtf8());
        const auto up = upload(local(name), remoteFolder());
        ASSERT_TRUE(reaches(up, TransferStatus::kDone)) << up->error.value().toStdString();
        EXPECT_EQ(read(remote(name)), name.toUtf8());
        const auto down = download(remote(name));
        ASSERT_TRUE(reaches(down, TransferStatus::kDone)) << down->error.value().toStdString();
        // The local name may differ from the remote one, so it is taken from the task.
        const QString landed = QDir(downloads()).filePath(down->fileName.value());
        EXPECT_EQ(QFileInfo(landed).absolutePath(), QDir(downloads()).absolutePath()) << landed.toStdString();
        EXPECT_EQ(read(landed), name.toUtf8());
    }
    // Had the backslash in the third name been taken as a separator, its download would have
    // landed here, one folder above the downloads.
    EXPECT_FALSE(QFileInfo::exists(local("x")));
    // A path with "../x" in it downloads the file it names.
    ASSERT_TRUE(QDir(remoteFolder()).mkpath(QStringLiteral("sub")));
    write(remote("x"), "up there");
    // The path resolves to x in the remote folder, and sub has to exist for the server to walk
    // through it. The local file is named by the last part alone.
    const auto down = download(remote("sub/../x"));
    ASSERT_TRUE(reaches(down, TransferStatus::kDone)) << down->error.value().toStdString();
    EXPECT_EQ(read(QDir(downloads()).filePath("x")), QByteArray("up there"));
}

TEST_F(TransferRunsTest, APausedUploadGoesOnFromWhereItStopped)
{
    const QString name = QStringLiteral("paused.bin");
    write(local(name), contentOf(96 * 1024 * 1024));
    const QString folder = remoteFolder();
    const auto up = upload(local(name), folder);
    // The name is derived from the folder and the local file's details, so the test can work out
    // which file the upload is writing and watch it grow.
    const QString temporary = TransferRuns::temporaryPath(folder, QFileInfo(local(name)));
    ASSERT_TRUE(SshTestContext::waitFor([&] { return up->transferred.value() > 8 * 1024 * 1024; }));
    TransferRuns::pauseOrResume(tasks, up);
    EXPECT_EQ(up->status.value(), TransferStatus::kPaused);
    // The writes stop: the temporary file stays at one size.
    qint64 stopped = -1;
    // Writes already on their way may still land after the pause. A round passes only if the size
    // is the same before and after 300 ms and also equals that of the round before. As stopped
    // begins at -1, the first round cannot pass.
    ASSERT_TRUE(SshTestContext::waitFor([&] {
        const qint64 now = QFileInfo(temporary).size();
        QTest::qWait(300);
        const bool still = now == QFileInfo(temporary).size() && now == stopped;
        stopped = now;
        return still;
    }));
    // A size between nothing and the whole file proves that the pause came in the middle, without
    // which the resume below would test nothing.
    ASSERT_GT(stopped, 0);
    ASSERT_LT(stopped, QFileInfo(local(name)).size());
    EXPECT_FALSE(QFileInfo::exists(remote(name)));

    TransferRuns::pauseOrResume(tasks, up);
    ASSERT_TRUE(SshTestContext::waitFor([&] { return QFileInfo(temporary).size() > stopped; }));
    EXPECT_GE(up->transferred.value(), stopped) << "it went on, it did not start over";
    ASSERT_TRUE(reaches(up, TransferStatus::kDone)) << up->error.value().toStdString();
    EXPECT_EQ(digestOf(remote(name)), digestOf(local(name)));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    // One toast in all: had pausing or resuming shown one as well, the count would be higher.
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(TransferRunsTest, ACancelledUploadLeavesNothingAndLeavesTheList)
{
    const QString name = QStringLiteral("cancelled.bin");
    write(local(name), contentOf(64 * 1024 * 1024));
    const QString folder = remoteFolder();
    const auto up = upload(local(name), folder);
    ASSERT_TRUE(SshTestContext::waitFor([&] { return up->transferred.value() > 1024 * 1024; }));
    TransferRuns::cancel(tasks, up);
    EXPECT_EQ(tasks.tasks.size(), 0);
    // The task leaves the list at once, but the remote file is removed over the connection, so the
    // empty folder has to be waited for.
    EXPECT_TRUE(SshTestContext::waitFor([&] { return QDir(folder).isEmpty(); }))
        << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    // Late answers to the ended transfer get 200 ms to arrive; they must neither change the status
    // nor raise a toast.
    QTest::qWait(200);
    EXPECT_EQ(up->status.value(), TransferStatus::kCancelled);
    EXPECT_TRUE(toasts.isEmpty());
}

// Only a temporary file of this very local file is gone on with: one of the plain name, or one longer than the
// local file, is not adopted.
TEST_F(TransferRunsTest, AStaleTemporaryFileIsNotAdopted)
{
    const QString name = QStringLiteral("stale.txt");
    const QByteArray content = contentOf(100000);
    write(local(name), content);
    const QString folder = remoteFolder();
    const QString temporary = TransferRuns::temporaryPath(folder, QFileInfo(local(name)));
    // Seeds 7 and 9 make both stale files differ from the real content, so bytes taken over from
    // either would show in the comparison at the end.
    write(remote(name + ".tmp"), contentOf(100000, 7));
    // With 150000 bytes against 100000 in the local file, this one has the right name but no
    // position from which the upload could go on.
    write(temporary, contentOf(150000, 9));
    handOver(temporary);
    const auto up = upload(local(name), folder);
    ASSERT_TRUE(reaches(up, TransferStatus::kDone)) << up->error.value().toStdString();
    EXPECT_EQ(read(remote(name)), content);

    // The same name beside a file changed since: its size and time differ, so does the name.
    write(local(name), contentOf(100000, 3));
    EXPECT_NE(TransferRuns::temporaryPath(folder, QFileInfo(local(name))), temporary);
}

TEST_F(TransferRunsTest, AFailedRenameIsAFailure)
{
    const QString name = QStringLiteral("locked.txt");
    write(local(name), "new content");
    const QString folder = remote(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    handOver(folder);
    write(QDir(folder).filePath(name), "old content");
    const QString temporary = TransferRuns::temporaryPath(folder, QFileInfo(local(name)));
    write(temporary, "new content");
    // Mode 0555 takes away the write permission on the folder, which renaming or replacing an
    // entry needs, whatever the modes of the files inside. The old content must therefore still be
    // there after the failure.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const auto up = upload(local(name), folder);
    ASSERT_TRUE(fails(up)) << up->status.value();
    EXPECT_NE(up->status.value(), TransferStatus::kDone);
    EXPECT_EQ(read(QDir(folder).filePath(name)), QByteArray("old content"));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "文件上传失败");
    EXPECT_FALSE(toasts.last().message.isEmpty());
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// A download starts over each time, so a failed one leaves no part behind, whether it failed before its
// local file was made or after.
TEST_F(TransferRunsTest, AFailedDownloadShowsItsErrorAndLeavesNoFile)
{
    write(remote("sealed.txt"), "secret");
    handOver(remote("sealed.txt"));
    // Mode 0 denies reading even to the owner, so this file exists but cannot be opened, while
    // absent.txt does not exist at all.
    ASSERT_EQ(::chmod(QFile::encodeName(remote("sealed.txt")).constData(), 0), 0);
    for (const QString name : {"absent.txt", "sealed.txt"}) {
        // Cleared for each name, so that the count of one below holds for this download alone.
        toasts.clear();
        const auto down = download(remote(name));
        ASSERT_TRUE(fails(down)) << name.toStdString();
        EXPECT_NE(down->status.value(), TransferStatus::kDone);
        EXPECT_TRUE(QDir(downloads()).isEmpty()) << QDir(downloads()).entryList().join(' ').toStdString();
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first().title, "文件下载失败");
    }
}

// Closing the tab deletes the session's connection; 重连 closes it and deletes it later, as the chain does.
// Either way nothing more comes back from it: its transfers fail at once and say why.
TEST_F(TransferRunsTest, TransfersFailAtOnceWhenTheirConnectionEnds)
{
    // The two files have the same size but different seeds, so the upload source and the download
    // source are not the same content.
    write(local("big.bin"), contentOf(96 * 1024 * 1024));
    write(remote("big.bin"), contentOf(96 * 1024 * 1024, 1));
    handOver(remote("big.bin"));
    std::printf("%-10s %-9s %-12s %s\n", "end", "transfer", "failed in", "reason");
    for (const bool reconnect : {false, true}) {
        for (const bool up : {true, false}) {
            // Each of the four rounds ends its own connection, and the fixture's client stays open
            // for the rest.
            std::unique_ptr<SshConnection> other = context.connection();
            ASSERT_FALSE(SshTestContext::open(*other, SshTestContext::hopTo(sshd)));
            std::optional<Status> opened;
            other->openSftp([&](Status status) { opened = status; });
            ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value() && opened->ok(); }));
            // The upload and download helpers are tied to the fixture's client, so the task is
            // built by hand on the connection that is about to end.
            auto task = std::make_shared<FileManager>(up ? local("big.bin") : QString(), up ? remoteFolder() : remote("big.bin"),
                                                      other.get(), up ? TransferDirection::kUpload : TransferDirection::kDownload);
            tasks.add(task);
            up ? TransferRuns::updateFile(tasks, task) : TransferRuns::downFile(tasks, task, downloads());
            // The connection may end only once bytes have moved; otherwise the round would test a
            // transfer that had not begun.
            ASSERT_TRUE(SshTestContext::waitFor([&] { return task->transferred.value() > 0; }));
            QElapsedTimer ended;
            ended.start();
            if (reconnect) {
                other->close();
                // The pointer gives up ownership before deleteLater, or the object would be
                // deleted a second time when the pointer goes out of scope.
                other.release()->deleteLater();
            } else {
                other.reset();
            }
            ASSERT_TRUE(SshTestContext::waitFor([&] { return !task->error.value().isEmpty(); }));
            const qint64 tookMs = ended.elapsed();
            // A broken transfer goes back to waiting and has no status of its own for failure; the
            // error text is what marks it.
            EXPECT_EQ(task->status.value(), TransferStatus::kWaiting);
            EXPECT_TRUE(task->error.value().contains("会话的连接已断开")) << task->error.value().toStdString();
            EXPECT_EQ(task->speed.value(), 0);
            if (!up) {
                EXPECT_FALSE(QFileInfo::exists(QDir(downloads()).filePath("big.bin.part")));
            }
            std::printf("%-10s %-9s %-9lld ms %s\n", reconnect ? "reconnect" : "tab-close", up ? "upload" : "download",
                        (long long)tookMs, qPrintable(task->error.value()));
            // Takes the failed task off the shared list, so the next round does not start with it.
            TransferRuns::cancel(tasks, task);
        }
    }
}

// The completion toast comes once the last unfinished task of the list has ended.
TEST_F(TransferRunsTest, AllDoneIsToldOnlyWhenNoTaskIsLeft)
{
    write(local("a.txt"), "a");
    // This task is listed but not started, so it counts as unfinished while the second one runs to
    // its end.
    auto waiting = std::make_shared<FileManager>(local("a.txt"), remoteFolder(), client.get(),
                                                 TransferDirection::kUpload);
    tasks.add(waiting);
    const auto up = upload(local("a.txt"), remoteFolder());
    ASSERT_TRUE(reaches(up, TransferStatus::kDone));
    // Gives a toast that comes too early the time to appear before its absence is checked.
    QTest::qWait(100);
    EXPECT_TRUE(toasts.isEmpty());
    // On a task that was never started, this call starts it.
    TransferRuns::pauseOrResume(tasks, waiting);
    ASSERT_TRUE(reaches(waiting, TransferStatus::kDone));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().title, "传输完毕");
    EXPECT_EQ(toasts.first().message, "所有任务已传输完毕");
    tasks.clearFinished();
    EXPECT_EQ(tasks.tasks.size(), 0);
}

} // namespace
