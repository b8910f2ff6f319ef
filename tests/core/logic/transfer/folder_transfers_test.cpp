/*
 * Runs whole folders through upload and download against a test host and compares the trees at
 * both ends. An upload packs the folder here, sends the archive and unpacks it on the host; a
 * download packs on the host and unpacks here. Both calls return while the work goes on, so the
 * tests follow the task row, the toasts and the files until they settle. Pausing, cancelling and
 * failing are tried along the way, with a check that the archives are cleaned up. The last test
 * feeds a handmade archive straight to the extraction.
 */
#include "transfer_fixture.h"

#include "core/logic/transfer/folder_archive.h"
#include "core/logic/transfer/folder_transfers.h"
#include "core/logic/transfer/transfer_runs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <archive.h>
#include <archive_entry.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Every path under the folder with what it is: a link's target, a folder, or a file's content.
QMap<QString, QString> treeOf(const QString &folder)
{
    // Links are listed but not followed, so the link to its own folder cannot make the walk
    // endless. The System filter is what brings in links whose target does not exist.
    QMap<QString, QString> tree;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        // The link test comes first because isDir() follows links and would report a linked folder
        // as a plain one. The target is read as stored, not made absolute, so trees under
        // different roots can be compared.
        if (info.isSymLink())
            tree[relative] = "link:" + QString::fromStdString(std::filesystem::read_symlink(info.filePath().toStdString()).string());
        else if (info.isDir())
            tree[relative] = "folder";
        else
            tree[relative] = QString::fromUtf8(TransferFixture::read(info.filePath()));
    }
    return tree;
}

// Builds the awkward cases in one tree: an empty folder, names with Chinese characters, a blank
// and a quote, and three links. One link points to a neighbour, one to /etc outside the tree, and
// one to the folder it lies in.
void makeTree(const QString &root)
{
    ASSERT_TRUE(QDir().mkpath(root + "/空的"));
    ASSERT_TRUE(QDir().mkpath(root + "/子目录/深 层"));
    TransferFixture::write(root + "/说明.txt", "你好");
    TransferFixture::write(root + "/子目录/深 层/it's.bin", TransferFixture::contentOf(200000));
    std::filesystem::create_symlink("子目录", (root + "/链接").toStdString());
    std::filesystem::create_symlink("/etc", (root + "/outside").toStdString());
    std::filesystem::create_symlink(".", (root + "/子目录/loop").toStdString());
}

class FolderTransfersTest : public TransferFixture
{
protected:
    bool settles(const std::function<bool()> &condition) { return SshTestContext::waitFor(condition, 120000); }
};

TEST_F(FolderTransfersTest, AFolderGoesUpAndComesBackWithItsLinksEmptyFoldersAndNames)
{
    // The name holds a quote and a shell command. If it reached a shell badly quoted, touch would
    // leave a file named x in the home folder or the remote folder, which is checked below.
    const QString name = QStringLiteral("a'b; touch x 树");
    makeTree(local(name));
    bool refreshed = false;
    FolderTransfers::upload(tasks, client.get(), local(name), remoteFolder(), [&] { refreshed = true; });
    ASSERT_TRUE(settles([&] { return refreshed; })) << (toasts.isEmpty() ? "" : toasts.last().message.toStdString());
    // The upload keeps the link to /etc as well, unlike the download further down.
    EXPECT_EQ(treeOf(remote(name)), treeOf(local(name)));
    EXPECT_EQ(QDir(remoteFolder()).entryList(QDir::Files), QStringList()) << "the archive is removed on the host";
    EXPECT_FALSE(QFileInfo::exists(QDir::home().filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(remote("x")));
    EXPECT_EQ(toasts.last().title, "解压完成");

    const auto before = tasks.tasks.size();
    FolderTransfers::download(tasks, client.get(), remote(name), downloads());
    // The new row is in the list as soon as download() returns, at the end, which is why the tests
    // can pick it up with last().
    ASSERT_EQ(tasks.tasks.size(), before + 1);
    const auto task = tasks.tasks.value().last();
    EXPECT_EQ(task->isFolder.value(), 1);
    EXPECT_EQ(task->folderName.value(), name);
    // All three conditions are needed before the trees are compared: the unpacked file is there,
    // the row is finished and the fetched archive is gone.
    ASSERT_TRUE(settles([&] { return QFileInfo::exists(QDir(downloads()).filePath(name + "/说明.txt")) && task->isFinished() &&
                                     QDir(downloads()).entryList(QDir::Files).isEmpty(); }))
        << task->error.value().toStdString();
    // The link to /etc leads out of the folder: it is skipped here and the row says so.
    QMap<QString, QString> expected = treeOf(local(name));
    expected.remove("outside");
    EXPECT_EQ(treeOf(QDir(downloads()).filePath(name)), expected);
    EXPECT_TRUE(task->warning.value().contains("outside")) << task->warning.value().toStdString();
    // The archive on the host may go a little after the row has finished, so its removal is waited
    // for.
    EXPECT_TRUE(settles([&] { return QDir(remoteFolder()).entryList(QDir::Files).isEmpty(); }));
}

// A paused folder upload that is resumed still ends unpacked on the host.
TEST_F(FolderTransfersTest, APausedFolderUploadIsUnpackedOnceResumed)
{
    const QString name = QStringLiteral("paused");
    ASSERT_TRUE(QDir().mkpath(local(name)));
    // 64 MiB keeps the transfer busy long enough to be caught running and then paused.
    write(local(name) + "/big.bin", contentOf(64 * 1024 * 1024));
    bool refreshed = false;
    FolderTransfers::upload(tasks, client.get(), local(name), remoteFolder(), [&] { refreshed = true; });
    const auto task = tasks.tasks.value().last();
    ASSERT_TRUE(settles([&] { return task->status.value() == TransferStatus::kRunning && task->transferred.value() > 0; }));
    // The same call pauses a running task and resumes a paused one, so it appears twice with the
    // status checked in between.
    TransferRuns::pauseOrResume(tasks, task);
    ASSERT_EQ(task->status.value(), TransferStatus::kPaused);
    QTest::qWait(300);
    TransferRuns::pauseOrResume(tasks, task);
    // The callback passed to upload() has to survive the pause, since it alone sets this flag.
    ASSERT_TRUE(settles([&] { return refreshed; })) << task->error.value().toStdString();
    EXPECT_EQ(treeOf(remote(name)), treeOf(local(name)));
    EXPECT_EQ(QDir(remoteFolder()).entryList(QDir::Files), QStringList()) << "the archive is removed on the host";
}

// GNU tar's exit 1 ("file changed as we read it") leaves a whole archive: the folder comes down and the row
// shows the warning. What tar cannot pack at all stays a failure.
TEST_F(FolderTransfersTest, AFolderWithAGrowingFileComesDownWithAWarning)
{
    ASSERT_TRUE(QDir().mkpath(remote("logs")));
    write(remote("logs/old.log"), "done\n");
    write(remote("logs/app.log"), contentOf(32 * 1024 * 1024));
    std::atomic_bool stop = false;
    std::thread writer([&] {
        QFile log(remote("logs/app.log"));
        if (!log.open(QIODevice::Append))
            return;
        // Appending 4 KiB about once a millisecond makes the file grow while tar is still reading
        // its 32 MiB.
        while (!stop) {
            log.write(QByteArray(4096, 'x'));
            log.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    FolderTransfers::download(tasks, client.get(), remote("logs"), downloads());
    const auto task = tasks.tasks.value().last();
    // The result is stored, not asserted, because a failed ASSERT would return while the writer is
    // still joinable, and destroying a joinable thread ends the whole program. An error also ends
    // the wait, so a failure does not use up the full time limit.
    const bool finished = settles([&] { return task->isFinished() || !task->error.value().isEmpty(); });
    stop = true;
    writer.join();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(task->isFinished()) << task->error.value().toStdString();
    EXPECT_TRUE(task->warning.value().contains("file changed as we read it")) << task->warning.value().toStdString();
    EXPECT_EQ(read(QDir(downloads()).filePath("logs/old.log")), "done\n");
    // How much was appended before tar read the file is unknown, so the original size is the only
    // lower bound that can be checked.
    EXPECT_GE(QFileInfo(QDir(downloads()).filePath("logs/app.log")).size(), 32 * 1024 * 1024);
    EXPECT_TRUE(QDir(downloads()).entryList(QDir::Files).isEmpty()) << "the archive is removed";

    FolderTransfers::download(tasks, client.get(), remote("absent"), downloads());
    const auto failed = tasks.tasks.value().last();
    ASSERT_TRUE(settles([&] { return !failed->error.value().isEmpty(); }));
    EXPECT_FALSE(failed->isFinished());
    EXPECT_EQ(toasts.last().title, "文件夹下载失败");
}

// Packing runs beside the UI thread, its bytes in the row; a cancel in the row stops it and leaves nothing.
TEST_F(FolderTransfersTest, PackingShowsItsProgressAndACancelStopsIt)
{
    ASSERT_TRUE(QDir().mkpath(local("site")));
    for (int i = 0; i < 8; ++i)
        write(local(QStringLiteral("site/f%1.bin").arg(i)), contentOf(16 * 1024 * 1024, i));
    // The callback runs after unpacking on the host, so any call to it after the cancel fails the
    // test.
    FolderTransfers::upload(tasks, client.get(), local("site"), remoteFolder(), [] { ADD_FAILURE() << "unpacked"; });
    const auto task = tasks.tasks.value().last();
    EXPECT_EQ(task->status.value(), TransferStatus::kPacking);
    EXPECT_EQ(task->folderName.value(), "site");
    const QString tarball = task->localPath.value();
    ASSERT_TRUE(settles([&] { return task->transferred.value() > 0; }));
    // The total counts the content of the files, 8 times 16 MiB or 134217728 bytes, and not the
    // size of the archive.
    EXPECT_EQ(task->totalSize.value(), 8 * 16 * 1024 * 1024);
    EXPECT_EQ(task->status.value(), TransferStatus::kPacking);
    struct stat packed{};
    ASSERT_EQ(::stat(QFile::encodeName(tarball).constData(), &packed), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    // The archive is for its owner alone, and so is the folder it lies in.
    EXPECT_EQ(packed.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(tarball).path()).constData(), &packed), 0);
    EXPECT_EQ(packed.st_mode & 07777, 0700u);
    printStat({QFileInfo(QFileInfo(tarball).path()).path(), QFileInfo(tarball).path(), tarball});
    TransferRuns::cancel(tasks, task);
    EXPECT_TRUE(settles([&] { return !QFileInfo::exists(tarball); }));
    // The extra wait gives a late result of the packing the chance to overwrite the cancelled
    // status, which the next check would then catch.
    QTest::qWait(300);
    EXPECT_EQ(task->status.value(), TransferStatus::kCancelled);
    EXPECT_TRUE(QDir(remoteFolder()).isEmpty());
}

TEST_F(FolderTransfersTest, ACancelWhilePackingSticks)
{
    ASSERT_TRUE(QDir().mkpath(remote("site")));
    for (int i = 0; i < 20; ++i)
        write(remote(QStringLiteral("site/f%1").arg(i)), contentOf(2 * 1024 * 1024, i));
    FolderTransfers::download(tasks, client.get(), remote("site"), downloads());
    const auto task = tasks.tasks.value().last();
    ASSERT_EQ(task->status.value(), TransferStatus::kPacking);
    TransferRuns::cancel(tasks, task);
    // Cancelling takes the row out of the list at once. The task held in this test keeps the
    // object alive, so its status can still be read afterwards.
    EXPECT_EQ(tasks.tasks.size(), 0);
    ASSERT_TRUE(settles([&] { return QDir(remoteFolder()).entryList(QDir::Files).isEmpty(); }));
    QTest::qWait(500);
    EXPECT_EQ(task->status.value(), TransferStatus::kCancelled);
    EXPECT_TRUE(QDir(downloads()).isEmpty());
}

TEST_F(FolderTransfersTest, AFailedUnpackOnTheHostIsShownAsAFailure)
{
    makeTree(local("site"));
    ASSERT_TRUE(QDir().mkpath(remote("site")));
    handOver(remote("site"));
    // Without write permission the existing folder takes no new entries, so unpacking over it has
    // to fail. The archive lies one level higher and can still be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(remote("site")).constData(), 0555), 0);
    FolderTransfers::upload(tasks, client.get(), local("site"), remoteFolder(), [] { ADD_FAILURE() << "refreshed"; });
    ASSERT_TRUE(settles([&] { return !toasts.isEmpty() && toasts.last().title == "解压失败"; }));
    ::chmod(QFile::encodeName(remote("site")).constData(), 0755);
    EXPECT_TRUE(settles([&] { return QDir(remoteFolder()).entryList(QDir::Files).isEmpty(); }));
}

// Archives made to reach outside: none of their entries lands anywhere but in the output folder.
TEST(FolderArchiveTest, CraftedArchivesExtractNothingOutsideTheTarget)
{
    QTemporaryDir root;
    const QString output = root.filePath("out");
    const QString outside = root.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(output) && QDir().mkpath(outside));
    struct Crafted
    {
        const char *name;
        int type;
        const char *link;
    };
    // Each entry tries one way out or stays just inside. through/planted follows a link of the
    // same name and would land in the other folder if that link were created. From site/a,
    // "../../../x" climbs above the output folder, while "../../inside" stays in it but leaves the
    // top folder site, which is refused too. "../b/file" resolves to site/b/file and is kept.
    const QList<Crafted> entries{
        {"/tmp/absolute-from-archive", AE_IFREG, nullptr},
        {"../escaped", AE_IFREG, nullptr},
        {"a/../../escaped2", AE_IFREG, nullptr},
        {"through", AE_IFLNK, "outside"},
        {"through/planted", AE_IFREG, nullptr},
        {"inside/kept:name.txt", AE_IFREG, nullptr},
        {"site/lnk", AE_IFLNK, "/tmp/x"},
        {"site/a/up", AE_IFLNK, "../../../x"},
        {"site/a/sibling", AE_IFLNK, "../../inside"},
        {"site/a/kept", AE_IFLNK, "../b/file"},
    };
    const QString tarball = root.filePath("crafted.tar.gz");
    archive *packed = archive_write_new();
    archive_write_add_filter_gzip(packed);
    archive_write_set_format_pax_restricted(packed);
    ASSERT_EQ(archive_write_open_filename(packed, tarball.toUtf8().constData()), ARCHIVE_OK);
    for (const Crafted &crafted : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, crafted.name);
        archive_entry_set_filetype(entry, crafted.type);
        archive_entry_set_perm(entry, 0644);
        // The name "outside" in the table stands for the absolute path of the temporary folder,
        // known only at run time.
        if (crafted.type == AE_IFLNK)
            archive_entry_set_symlink(entry, QString(crafted.link) == "outside" ? outside.toUtf8().constData() : crafted.link);
        else
            archive_entry_set_size(entry, 5);
        ASSERT_EQ(archive_write_header(packed, entry), ARCHIVE_OK);
        if (crafted.type == AE_IFREG)
            archive_write_data(packed, "owned", 5);
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and flushes the gzip stream, so it has to happen
    // before the extraction reads the file.
    archive_write_close(packed);
    archive_write_free(packed);

    const Result<QStringList> skipped = FolderArchive::extract(tarball, output);
    ASSERT_TRUE(skipped.ok()) << skipped.error().toStdString();
    // Seven of the ten entries are skipped: three paths that are absolute or climb out, and four
    // links. The other three are through/planted, inside/kept:name.txt and site/a/kept.
    EXPECT_EQ(skipped.value().size(), 7) << skipped.value().join('\n').toStdString();
    // The colon in "through:" matches the report on the link itself; a line about through/planted
    // would not satisfy it.
    for (const char *name : {"/tmp/absolute-from-archive", "../escaped", "a/../../escaped2", "through:", "site/lnk", "site/a/up",
                             "site/a/sibling"})
        EXPECT_TRUE(skipped.value().join('\n').contains(name)) << name;
    EXPECT_TRUE(QDir(outside).isEmpty());
    // These ask for the link itself because exists() follows links and would call a dangling one
    // absent.
    EXPECT_FALSE(QFileInfo(output + "/site/lnk").isSymLink());
    EXPECT_FALSE(QFileInfo(output + "/site/a/up").isSymLink());
    EXPECT_FALSE(QFileInfo(output + "/site/a/sibling").isSymLink());
    EXPECT_EQ(QFileInfo(output + "/site/a/kept").symLinkTarget(), QFileInfo(output + "/site/b/file").absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists("/tmp/absolute-from-archive"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("escaped")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("escaped2")));
    // The colon in the stored name has become an underscore on disk.
    EXPECT_EQ(TransferFixture::read(output + "/inside/kept_name.txt"), QByteArray("owned"));
    EXPECT_FALSE(QFileInfo(output + "/through").isSymLink());
}

} // namespace
