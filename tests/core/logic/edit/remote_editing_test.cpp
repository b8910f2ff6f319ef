/*
 * Runs RemoteEditing against a test SSH server: editFile() downloads a file into a private working
 * copy and adds an entry to the shared list, and a watching pass uploads copies that were saved
 * since. The tests act as the editor by writing to the copy, then trigger a pass and wait until
 * the server file or the entry's flags show the outcome. Answers and uploads arrive later, so
 * results are polled with waitFor() and not read straight after a call. The last test covers the
 * helpers for grammars, offsets and file names without a server.
 */
#include "../transfer/transfer_fixture.h"

#include "core/logic/edit/editor_grammar.h"
#include "core/logic/edit/remote_editing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

// Adds an editing service and its entry list to the transfer fixture, whose client connection and
// remote folder the tests use.
class RemoteEditingTest : public TransferFixture
{
protected:
    void TearDown() override
    {
        // Deletes the folder around each copy that is still listed, and with it the backups, which
        // lie beside the copy.
        for (const auto &entry : files.value())
            QDir(QFileInfo(entry->localPath).path()).removeRecursively();
        TransferFixture::TearDown();
    }

    // Turns the callback of editFile() into a return value and gives a failure if no answer comes
    // in time. The host key is built from the session name, "s1" giving "host:s1", so two sessions
    // here also count as two hosts.
    Result<QString> edit(const QString &serverPath, SshConnection *through, const QString &session = "s1")
    {
        std::optional<Result<QString>> copy;
        editing.editFile(session, "host:" + session, through, serverPath, EditMode::kInternalEditor, {},
                         [&](Result<QString> opened) { copy = std::move(opened); });
        if (!SshTestContext::waitFor([&] { return copy.has_value(); }))
            return Result<QString>::failure("no answer");
        return *copy;
    }

    // Writes the working copy as an editor saves it, a moment later than it was.
    static void save(const QString &localPath, const QByteArray &content)
    {
        // The old time is read before the write and moved on by two seconds. Two writes in quick
        // succession could otherwise end up with the same time stamp, and the save could not be
        // told from the download.
        const QDateTime before = QFileInfo(localPath).lastModified();
        write(localPath, content);
        QFile file(localPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime);
    }

    // Only the permission bits are kept, without the file type. If stat() fails the zeroed struct
    // gives 0, which matches none of the expected modes.
    static mode_t modeOf(const QString &path)
    {
        struct stat info{};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_mode & 07777;
    }

    // Must stay above the editing service, which is constructed with it and keeps its entries
    // there: members are built in this order and destroyed in reverse.
    ObservableList<RemoteEditing::Entry> files;
    RemoteEditing editing{files};
};

TEST_F(RemoteEditingTest, ASavedWorkingCopyReplacesTheFileOnTheServer)
{
    const QString server = remote("run.sh");
    write(server, "echo old\n");
    handOver(server);
    // An unusual mode, so that the check after the upload can tell kept bits from default ones.
    ASSERT_EQ(::chmod(QFile::encodeName(server).constData(), 0750), 0);
    const Result<QString> copy = edit(server, client.get());
    ASSERT_TRUE(copy.ok()) << copy.error().toStdString();
    EXPECT_EQ(QFileInfo(copy.value()).fileName(), "run.sh");
    EXPECT_EQ(read(copy.value()), QByteArray("echo old\n"));
    const QString copies = QFileInfo(copy.value()).path();
    const QStringList backups = QDir(copies).entryList({"run.sh.bak*"});
    ASSERT_EQ(backups.size(), 1);
    // The twelve extra characters are the time down to the minute, as in 202603050907.
    EXPECT_EQ(backups.first().size(), QString("run.sh.bak").size() + 12) << backups.first().toStdString();
    // Only the user may enter the working folder or read a copy.
    const QString working = RemoteEditing::workingFolder().value();
    EXPECT_TRUE(copy.value().startsWith(working + "/"));
    const QString backup = QDir(copies).filePath(backups.first());
    for (const QString &folder : {QFileInfo(working).path(), working, copies})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    for (const QString &file : {copy.value(), backup})
        EXPECT_EQ(modeOf(file), 0600u) << file.toStdString();
    printStat({QFileInfo(working).path(), working, copies, copy.value(), backup});
    ASSERT_EQ(files.size(), 1);

    // Here the service's own watching has to notice the save; the later tests run a single pass
    // through watchFilesFun().
    editing.startWatching();
    save(copy.value(), "echo new\n");
    ASSERT_TRUE(SshTestContext::waitFor([&] { return read(server) == "echo new\n"; }));
    EXPECT_EQ(modeOf(server), 0750) << "the new file keeps the old one's permission bits";
    // The new content can be readable before the upload is over, so the end is awaited separately.
    // Only then is the folder listed, to show that the upload left no second file behind.
    EXPECT_TRUE(SshTestContext::waitFor([&] { return !files.at(0)->isUploading; }));
    EXPECT_EQ(QDir(remoteFolder()).entryList(QDir::Files), QStringList({"run.sh"}));
    EXPECT_TRUE(toasts.isEmpty());
}

// Two sessions edit files of one name in different folders: each has its own copy, uploads to its own file
// and its entry ends with its session.
TEST_F(RemoteEditingTest, FilesOfOneNameFromTwoSessionsKeepApart)
{
    ASSERT_TRUE(QDir().mkpath(remote("a")) && QDir().mkpath(remote("b")));
    handOver(remote("a"));
    handOver(remote("b"));
    write(remote("a/x.conf"), "a");
    write(remote("b/x.conf"), "b");
    handOver(remote("a/x.conf"));
    handOver(remote("b/x.conf"));
    // A connection of its own for the second session, so that it can be closed without touching
    // the first.
    std::unique_ptr<SshConnection> second = context.connection();
    ASSERT_FALSE(SshTestContext::open(*second, SshTestContext::hopTo(sshd)));
    std::optional<Status> opened;
    second->openSftp([&](Status status) { opened = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));

    const Result<QString> first = edit(remote("a/x.conf"), client.get(), "s1");
    const Result<QString> other = edit(remote("b/x.conf"), second.get(), "s2");
    ASSERT_TRUE(first.ok() && other.ok());
    EXPECT_NE(first.value(), other.value());
    EXPECT_EQ(read(first.value()), "a");
    EXPECT_EQ(read(other.value()), "b");
    ASSERT_EQ(files.size(), 2);

    save(first.value(), "a2");
    save(other.value(), "b2");
    // One pass has to pick up both saved copies.
    editing.watchFilesFun();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return read(remote("a/x.conf")) == "a2" && read(remote("b/x.conf")) == "b2"; }));

    // Destroying the connection is enough to remove the entries that used it, without a call to
    // endSession(). That happens some time later and is waited for, whereas endSession() below
    // takes effect at once.
    second.reset();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return files.size() == 1; }));
    EXPECT_EQ(files.at(0)->sessionId, "s1");
    editing.endSession("s1");
    EXPECT_EQ(files.size(), 0);
}

TEST_F(RemoteEditingTest, FilesAboveTheSizeLimitAreNotOpened)
{
    // The limit itself is still allowed; one byte more is refused.
    for (const qint64 size : {RemoteEditing::kSizeLimit, RemoteEditing::kSizeLimit + 1}) {
        const QString server = remote(QStringLiteral("big%1.log").arg(size));
        QFile file(server);
        // resize() gives the file its length without the test having to build the content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
        // Cleared so that the count below covers this size alone.
        toasts.clear();
        const Result<QString> copy = edit(server, client.get());
        if (size == RemoteEditing::kSizeLimit) {
            ASSERT_TRUE(copy.ok()) << copy.error().toStdString();
            EXPECT_EQ(QFileInfo(copy.value()).size(), size);
            EXPECT_TRUE(toasts.isEmpty());
        } else {
            EXPECT_FALSE(copy.ok());
            ASSERT_EQ(toasts.size(), 1);
            EXPECT_EQ(toasts.first().title, "提示");
            EXPECT_EQ(toasts.first().message, "文件内容大于10M，请下载后打开");
        }
    }
    // The refused file left no entry; the one here belongs to the file of exactly the limit.
    EXPECT_EQ(files.size(), 1);
}

TEST_F(RemoteEditingTest, AFailedUploadIsShownAndTriedAgainAtTheNextChange)
{
    const QString server = remote("app.ini");
    write(server, "old");
    handOver(server);
    const Result<QString> copy = edit(server, client.get());
    ASSERT_TRUE(copy.ok());
    // A folder now stands where the file was: nothing is written into or over it.
    ASSERT_TRUE(QFile::remove(server) && QDir().mkdir(server));
    handOver(server);
    save(copy.value(), "new");
    editing.watchFilesFun();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "上传失败");
    EXPECT_FALSE(files.at(0)->uploadError.isEmpty());
    EXPECT_TRUE(QFileInfo(server).isDir());

    // rmdir() removes only an empty folder, so its success also shows that the failed upload left
    // nothing inside.
    ASSERT_TRUE(QDir().rmdir(server));
    // The next save has to wait until the failed upload has ended, so that the following pass
    // starts a new one.
    ASSERT_TRUE(SshTestContext::waitFor([&] { return !files.at(0)->isUploading; }));
    save(copy.value(), "newer");
    editing.watchFilesFun();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return read(server) == "newer"; }));
    // A successful upload clears the error of the earlier failure.
    EXPECT_TRUE(SshTestContext::waitFor([&] { return files.at(0)->uploadError.isEmpty(); }));
}

// Opening a file again downloads it over its working copy only once the copy's changes are on the server,
// or the user agrees to lose them.
TEST_F(RemoteEditingTest, ReopeningACopyWithChangesNotUploadedAsksFirst)
{
    const QString server = remote("notes.txt");
    write(server, "server");
    handOver(server);
    const Result<QString> copy = edit(server, client.get());
    ASSERT_TRUE(copy.ok());
    QStringList asked;
    bool agree = false;
    // Answers at once with the current value of agree, which is captured by reference, so the test
    // can change the user's mind between two calls.
    editing.setAsk([&](const QString &title, const QString &, std::function<void(bool)> answer) {
        asked.append(title);
        answer(agree);
    });
    ASSERT_TRUE(edit(server, client.get()).ok());
    EXPECT_TRUE(asked.isEmpty()) << "a copy as the server has it is replaced without a question";

    // No watching pass runs after this save, so the change exists only in the copy when the file
    // is opened again.
    save(copy.value(), "mine");
    // Refusing is not an error: the file still opens, with the user's own text in it.
    ASSERT_TRUE(edit(server, client.get()).ok());
    EXPECT_EQ(asked, QStringList({"未上传的修改"}));
    EXPECT_EQ(read(copy.value()), "mine");
    agree = true;
    ASSERT_TRUE(edit(server, client.get()).ok());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(read(copy.value()), "server");
    // The download itself gave the copy new content and a new time; the pass must take that as the
    // known state.
    editing.watchFilesFun();
    EXPECT_FALSE(files.at(0)->isUploading) << "the fresh download is not taken for an edit";

    // After a restart no entry follows the copy: its last download decides.
    ObservableList<RemoteEditing::Entry> restartedFiles;
    // A second service with an empty list stands for the restarted program, while the copies on
    // disk remain.
    RemoteEditing restarted{restartedFiles};
    restarted.setAsk([&](const QString &title, const QString &, std::function<void(bool)> answer) {
        asked.append(title);
        answer(false);
    });
    // Opens under a new session but with the host key "host:s1", which leads to the same working
    // copy. False means that no answer came or that opening failed.
    const auto reopen = [&] {
        std::optional<Result<QString>> opened;
        restarted.editFile("s2", "host:s1", client.get(), server, EditMode::kInternalEditor, {},
                           [&](Result<QString> result) { opened = std::move(result); });
        return SshTestContext::waitFor([&] { return opened.has_value(); }) && opened->ok();
    };
    ASSERT_TRUE(reopen());
    EXPECT_EQ(asked.size(), 2) << "a copy as it was downloaded is replaced without a question";
    save(copy.value(), "mine again");
    ASSERT_TRUE(reopen());
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(read(copy.value()), "mine again");
}

// Case does not matter for extensions, "Makefile" works without one, and unknown names such as
// "README" fall back to "json".
TEST(EditorGrammarTest, ExtensionsPickTheirGrammarAndOffsetsTheirLines)
{
    const QList<std::pair<QString, QString>> grammars{
        {"index.html", "haml"}, {"view.haml", "haml"}, {"app.ts", "javascript"}, {"APP.JS", "javascript"},
        {"style.sass", "sas"},  {"Makefile", "makefile"},  {"notes.txt", "json"}, {"README", "json"},    {"/etc/nginx/site.nginx", "nginx"}};
    for (const auto &[path, grammar] : grammars)
        EXPECT_EQ(EditorGrammar::getLanguageByFileExtension(path), grammar) << path.toStdString();
    const QString text = "ab\ncde\n\nf";
    // Lines and columns count from zero and a line break belongs to the line it ends, so offset 2
    // is (0, 2) and offset 3 is (1, 0). Offset 9, the end of the text, is (3, 1); beyond it the
    // answer is the line after the last, (4, 0).
    const QList<std::tuple<int, int, int>> offsets{{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {7, 2, 0}, {8, 3, 0}, {9, 3, 1}, {20, 4, 0}};
    for (const auto &[offset, line, column] : offsets)
        EXPECT_EQ(EditorGrammar::offsetToLineColumn(text, offset), std::make_pair(line, column)) << offset;
    EXPECT_EQ(RemoteEditing::backupNameOf("/w/nginx.conf", QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
              "/w/nginx.conf.bak202603050907");
    // A colon in the server's file name becomes "_" in the local one.
    EXPECT_TRUE(RemoteEditing::workingCopyOf("/w", "h", "/etc/a:b").endsWith("/a_b"));
}

} // namespace
