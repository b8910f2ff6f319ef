#include "../transfer/transfer_fixture.h"

#include "core/logic/edit/editor_grammar.h"
#include "core/logic/edit/remote_editing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

class RemoteEditingTest : public TransferFixture
{
protected:
    void TearDown() override
    {
        for (const auto &entry : files.value())
            QDir(QFileInfo(entry->localPath).path()).removeRecursively();
        TransferFixture::TearDown();
    }

    Result<QString> edit(const QString &serverPath, SshConnection *through, const QString &session = "s1")
    {
        std::optional<Result<QString>> copy;
        editing.editFile(session, "host:" + session, through, serverPath, EditMode::kInternalEditor,
                         [&](Result<QString> opened) { copy = std::move(opened); });
        if (!SshTestContext::waitFor([&] { return copy.has_value(); }))
            return Result<QString>::failure("no answer");
        return *copy;
    }

    // Writes the working copy as an editor saves it, a moment later than it was.
    static void save(const QString &localPath, const QByteArray &content)
    {
        const QDateTime before = QFileInfo(localPath).lastModified();
        write(localPath, content);
        QFile file(localPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime);
    }

    static mode_t modeOf(const QString &path)
    {
        struct stat info{};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_mode & 07777;
    }

    ObservableList<RemoteEditing::Entry> files;
    RemoteEditing editing{files};
};

TEST_F(RemoteEditingTest, ASavedWorkingCopyReplacesTheFileOnTheServer)
{
    const QString server = remote("run.sh");
    write(server, "echo old\n");
    handOver(server);
    ASSERT_EQ(::chmod(QFile::encodeName(server).constData(), 0750), 0);
    const Result<QString> copy = edit(server, client.get());
    ASSERT_TRUE(copy.ok()) << copy.error().toStdString();
    EXPECT_EQ(QFileInfo(copy.value()).fileName(), "run.sh");
    EXPECT_EQ(read(copy.value()), QByteArray("echo old\n"));
    const QStringList backups = QDir(QFileInfo(copy.value()).path()).entryList({"run.sh.bak*"});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups.first().size(), QString("run.sh.bak").size() + 12) << backups.first().toStdString();
    ASSERT_EQ(files.size(), 1);

    editing.startWatching();
    save(copy.value(), "echo new\n");
    ASSERT_TRUE(SshTestContext::waitFor([&] { return read(server) == "echo new\n"; }));
    EXPECT_EQ(modeOf(server), 0750) << "the new file keeps the old one's permission bits";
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
    editing.watchFilesFun();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return read(remote("a/x.conf")) == "a2" && read(remote("b/x.conf")) == "b2"; }));

    second.reset();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return files.size() == 1; }));
    EXPECT_EQ(files.at(0)->sessionId, "s1");
    editing.endSession("s1");
    EXPECT_EQ(files.size(), 0);
}

TEST_F(RemoteEditingTest, FilesAboveTheSizeLimitAreNotOpened)
{
    for (const qint64 size : {RemoteEditing::kSizeLimit, RemoteEditing::kSizeLimit + 1}) {
        const QString server = remote(QStringLiteral("big%1.log").arg(size));
        QFile file(server);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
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
    EXPECT_EQ(files.size(), 1);
}

TEST_F(RemoteEditingTest, AFailedUploadIsShownAndTriedAgainAtTheNextChange)
{
    const QString folder = remote("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    handOver(folder);
    const QString server = QDir(folder).filePath("app.ini");
    write(server, "old");
    handOver(server);
    const Result<QString> copy = edit(server, client.get());
    ASSERT_TRUE(copy.ok());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    save(copy.value(), "new");
    editing.watchFilesFun();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "上传失败");
    EXPECT_FALSE(files.at(0)->uploadError.isEmpty());
    EXPECT_EQ(read(server), "old") << "the file on the server is never cut short";

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_TRUE(SshTestContext::waitFor([&] { return !files.at(0)->isUploading; }));
    save(copy.value(), "newer");
    editing.watchFilesFun();
    ASSERT_TRUE(SshTestContext::waitFor([&] { return read(server) == "newer"; }));
    EXPECT_TRUE(SshTestContext::waitFor([&] { return files.at(0)->uploadError.isEmpty(); }));
}

// A file its owner may not write is given the owner's write bit only when the user agrees.
TEST_F(RemoteEditingTest, WritePermissionForTheOwnerIsAskedFirst)
{
    for (const bool agree : {false, true}) {
        const QString server = remote(agree ? "yes.txt" : "no.txt");
        write(server, "old");
        handOver(server);
        ASSERT_EQ(::chmod(QFile::encodeName(server).constData(), 0444), 0);
        QStringList asked;
        editing.setAsk([&](const QString &question, std::function<void(bool)> answer) {
            asked.append(question);
            answer(agree);
        });
        const Result<QString> copy = edit(server, client.get(), agree ? "yes" : "no");
        ASSERT_TRUE(copy.ok());
        save(copy.value(), "new");
        editing.watchFilesFun();
        ASSERT_TRUE(SshTestContext::waitFor([&] { return read(server) == "new"; })) << agree;
        EXPECT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.value(0).contains(server));
        EXPECT_EQ(modeOf(server), agree ? 0644u : 0444u);
    }
}

TEST(EditorGrammarTest, ExtensionsPickTheirGrammarAndOffsetsTheirLines)
{
    const QList<std::pair<QString, QString>> grammars{
        {"index.html", "haml"}, {"view.haml", "haml"}, {"app.ts", "javascript"}, {"APP.JS", "javascript"},
        {"style.sass", "sas"},  {"Makefile", "makefile"},  {"notes.txt", "json"}, {"README", "json"},    {"/etc/nginx/site.nginx", "nginx"}};
    for (const auto &[path, grammar] : grammars)
        EXPECT_EQ(EditorGrammar::getLanguageByFileExtension(path), grammar) << path.toStdString();
    const QString text = "ab\ncde\n\nf";
    const QList<std::tuple<int, int, int>> offsets{{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {7, 2, 0}, {8, 3, 0}, {9, 3, 1}, {20, 4, 0}};
    for (const auto &[offset, line, column] : offsets)
        EXPECT_EQ(EditorGrammar::offsetToLineColumn(text, offset), std::make_pair(line, column)) << offset;
    EXPECT_EQ(RemoteEditing::backupNameOf("/w/nginx.conf", QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
              "/w/nginx.conf.bak202603050907");
    EXPECT_TRUE(RemoteEditing::workingCopyOf("h", "/etc/a:b").endsWith("/a_b"));
}

} // namespace
