/*
 * Takes remote files through download, an edit in the internal editor, a save and the watch loop's
 * upload, then checks that the server's copy differs in content alone. A table of cases gives each
 * file its bytes, layout, mode and edit. For each case the fixture lays the file out, records its
 * state on the server, edits the working copy, waits for the upload to end and records the state
 * again. The cases share one RemoteEditing and its list of entries, so the last entry is taken as
 * that of the running case.
 */
#include "core/logic/transfer/transfer_fixture.h"

#include "core/logic/edit/remote_editing.h"
#include "support/test_account.h"
#include "view/desktop/term/sftp/term_editor.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a remote file is on the server, as far as a save may not change it but for the content.
struct OnServer
{
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool link = false;
    QString linkTarget;
    nlink_t links = 0;

    // Looks at two paths because lstat sees the link itself while stat sees the file behind it. A
    // save that put a plain file in the link's place would show in link and linkTarget, even with
    // the right bytes in the content file.
    static OnServer of(const QString &path, const QString &contentPath)
    {
        OnServer found;
        struct stat info{};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            found.link = true;
            found.linkTarget = QFile::symLinkTarget(path);
        }
        ::stat(QFile::encodeName(contentPath).constData(), &info);
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits,
        // so 0100640 is kept as 0640.
        found.mode = info.st_mode & 07777;
        found.owner = info.st_uid;
        found.group = info.st_gid;
        found.links = info.st_nlink;
        found.bytes = TransferFixture::read(contentPath);
        return found;
    }
};

// Tells only "中文" apart. Whatever else is passed gets the second byte string, so a further word
// needs a branch of its own.
QByteArray gbk(const char *utf8)
{
    // "中文" and "旧值" in GBK, written out so the test does not lean on the converter it checks.
    if (QByteArray(utf8) == "中文")
        return QByteArray("\xD6\xD0\xCE\xC4");
    return QByteArray("\xBE\xC9\xD6\xB5");
}

// One remote save through the internal editor and the watch loop: how the file is laid out on the server,
// the edit made in the editor, and what the server must hold afterwards.
struct SaveCase
{
    QString name;
    // Raw bytes, written as they stand: encoding, byte order mark and line endings are part of the
    // case.
    QByteArray before;
    // Replaced in the editor, as a user selects and types.
    QString find;
    QString replaceWith;
    QByteArray after;
    mode_t mode = 0644;
    // Link opens the file through a symlink, ClosedFolder takes the write bits off the folder,
    // OtherOwner gives the file to root, and HardLinked adds a second name for the same file.
    enum Layout { Plain, Link, ClosedFolder, OtherOwner, HardLinked } layout = Plain;
    // The answer to the write-bit question, for a file its owner may not write.
    bool agree = false;
    // False where the server must keep its bytes; then no toast may have been raised either.
    bool written = true;
    // Zero means the mode must be the one found before the save. Only the agreed 0444 case sets
    // it, expecting 0644.
    mode_t modeAfter = 0;
};

class RemoteSaveTest : public TransferFixture
{
protected:
    // The working copies lie in local folders of their own, known only through the entries, so
    // they are removed here while the list still exists.
    void TearDown() override
    {
        for (const auto &entry : files.value())
            QDir(QFileInfo(entry->localPath).path()).removeRecursively();
        TransferFixture::TearDown();
    }

    // The path the editor opens and the path that holds the content.
    std::pair<QString, QString> layOut(const SaveCase &c)
    {
        const QString folder = remote(c.name);
        // ASSERT_TRUE returns void, which this function cannot do, hence the lambda. A failure is
        // recorded but leaves only the lambda.
        [&] { ASSERT_TRUE(QDir().mkpath(folder)); }();
        handOver(folder);
        QString content = QDir(folder).filePath("file.conf");
        QString opened = content;
        if (c.layout == SaveCase::Link) {
            QDir(folder).mkpath("sites-available");
            QDir(folder).mkpath("sites-enabled");
            handOver(QDir(folder).filePath("sites-available"));
            handOver(QDir(folder).filePath("sites-enabled"));
            content = QDir(folder).filePath("sites-available/x.conf");
            // The link below has a relative target, which resolves from sites-enabled and not from
            // the folder of the case.
            opened = QDir(folder).filePath("sites-enabled/x.conf");
            ::symlink("../sites-available/x.conf", QFile::encodeName(opened).constData());
            handOver(opened);
        }
        write(content, c.before);
        handOver(content);
        // With mode 0664 the login user writes through the group bits alone. A save that created a
        // new file in place of this one would leave it owned by the login user, which the owner
        // check would catch.
        if (c.layout == SaveCase::OtherOwner) {
            // root's file that the login user's group may write.
            const passwd *user = ::getpwnam(SshTestContext::loginUser().toUtf8().constData());
            ::chown(QFile::encodeName(content).constData(), 0, user->pw_gid);
        }
        // A save that swapped in a new file would leave ".other" with the old content and drop the
        // link count from 2 to 1.
        if (c.layout == SaveCase::HardLinked)
            ::link(QFile::encodeName(content).constData(), QFile::encodeName(content + ".other").constData());
        ::chmod(QFile::encodeName(content).constData(), c.mode);
        // Closed last: without root, neither the file nor its second name could be created in a
        // folder of mode 0555.
        if (c.layout == SaveCase::ClosedFolder)
            ::chmod(QFile::encodeName(folder).constData(), 0555);
        return {opened, content};
    }

    // The optional tells "not answered yet" from an answered failure. A wait that runs out becomes
    // a failed Result too, so the caller has one check to make.
    Result<QString> edit(const QString &serverPath, const QString &session)
    {
        std::optional<Result<QString>> copy;
        editing.editFile(session, "host", client.get(), serverPath, EditMode::kInternalEditor, {},
                         [&](Result<QString> opened) { copy = std::move(opened); });
        if (!SshTestContext::waitFor([&] { return copy.has_value(); }))
            return Result<QString>::failure("no answer");
        return *copy;
    }

    // Declared before editing, which is built from it. Members are destroyed in reverse, so the
    // list also outlives its user.
    ObservableList<RemoteEditing::Entry> files;
    RemoteEditing editing{files};
};

TEST_F(RemoteSaveTest, ASaveChangesTheContentOnTheServerAndNothingElse)
{
    // These bytes are not valid UTF-8: 0xD6 opens a two-byte sequence, but 0xD0 cannot continue
    // it. A save that took the text for UTF-8 would damage the name while changing the key.
    const QByteArray gbkText = "name=" + gbk("中文") + "\nkey=old\n";
    // The zero byte is added as a counted array, since a plain string literal would be cut short
    // at it.
    const QByteArray nul = "name=" + gbk("中文") + "\nkey=a" + QByteArray(1, '\0') + "tail\n";
    // The values after the expected bytes are mode, layout, agree, written and modeAfter. Those
    // left out keep the struct's defaults, so "gbk" runs as a plain file of mode 0644.
    const QList<SaveCase> cases{
        {"utf8", "名字=旧\nkey=old\n", "old", "new", "名字=旧\nkey=new\n", 0640},
        {"gbk", gbkText, "old", "new", "name=" + gbk("中文") + "\nkey=new\n"},
        {"utf8-bom", "\xEF\xBB\xBFkey=old\n", "old", "新", "\xEF\xBB\xBFkey=新\n"},
        {"crlf", "a=1\r\nkey=old\r\nb=2\r\n", "old", "new", "a=1\r\nkey=new\r\nx=1\r\nb=2\r\n"},
        {"nul", nul, "tail", "TAIL", nul, 0644, SaveCase::Plain, false, false},
        {"link", "listen 80;\n", "80", "8080", "listen 8080;\n", 0644, SaveCase::Link},
        {"closed-folder", "v=old\n", "old", "new", "v=new\n", 0644, SaveCase::ClosedFolder},
        {"other-owner", "v=old\n", "old", "new", "v=new\n", 0664, SaveCase::OtherOwner},
        {"hard-linked", "v=old\n", "old", "new", "v=new\n", 0600, SaveCase::HardLinked},
        {"0444-no", "v=old\n", "old", "new", "v=old\n", 0444, SaveCase::Plain, false, false},
        {"0444-yes", "v=old\n", "old", "new", "v=new\n", 0444, SaveCase::Plain, true, true, 0644},
    };
    std::printf("%-14s %-6s %-9s %-6s %-11s %-6s %s\n", "case", "bytes", "mode", "owner", "group", "links",
                "link");
    editing.startWatching();
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.layout == SaveCase::OtherOwner && !TestAccount::runningAsRoot()) {
            std::printf("%-14s skipped: making another user's file needs root\n", qPrintable(c.name));
            continue;
        }
        const auto [opened, content] = layOut(c);
        const OnServer before = OnServer::of(opened, content);
        QStringList asked;
        // Set anew for each case, because the callback holds references to this round's list and
        // case.
        editing.setAsk([&](const QString &title, const QString &, std::function<void(bool)> answer) {
            asked.append(title);
            answer(c.agree);
        });
        const Result<QString> copy = edit(opened, c.name);
        ASSERT_TRUE(copy.ok()) << copy.error().toStdString();
        TermEditor editor(copy.value(), {});
        // Only the copy with a zero byte opens read-only. The 0444 files stay editable, as their
        // write bit is a matter for the question.
        EXPECT_EQ(editor.isReadOnly(), c.name == "nul");
        // Plain text, case-sensitive, no whole-word rule, no wrapping. In the "nul" case the match
        // lies beyond the zero byte, so finding it shows that the text was not cut there.
        ASSERT_TRUE(editor.editor()->findFirst(c.find, false, true, false, false));
        editor.editor()->replace(c.replaceWith);
        // A line typed into a CRLF file must end in CRLF too. The cursor goes to the end of
        // "key=new", the newline takes the document's line ending, and "x=1" lands before the
        // ending that was already there.
        if (c.name == "crlf") {
            editor.editor()->SendScintilla(QsciScintilla::SCI_LINEEND);
            editor.editor()->SendScintilla(QsciScintilla::SCI_NEWLINE);
            editor.editor()->insert("x=1");
        }
        const QDateTime saved = QFileInfo(copy.value()).lastModified();
        const bool editable = !editor.isReadOnly();
        EXPECT_EQ(editor.saveFile(), editable);
        const RemoteEditing::Entry entry = files.value().last();
        if (editable) {
            // A second later than the download, so the watch loop sees the change within its second.
            if (QFile stamp(copy.value()); stamp.open(QIODevice::ReadWrite))
                stamp.setFileTime(saved.addSecs(2), QFileDevice::FileModificationTime);
            // The first condition rules out the time before the loop has seen the change, when the
            // other two could already hold. After that the wait ends on a finished upload or on an
            // error.
            ASSERT_TRUE(SshTestContext::waitFor([&] {
                return entry->lastModified > saved && !entry->isUploading &&
                       (entry->syncedModified == entry->lastModified || !entry->uploadError.isEmpty());
            })) << entry->uploadError.toStdString();
        } else {
            // Nothing is expected to happen, so there is no state to wait for. The settling time
            // plus two rounds of the loop gives an unwanted upload the chance to show.
            QTest::qWait(RemoteEditing::kSettleMs + 2 * RemoteEditing::kWatchIntervalMs);
            EXPECT_EQ(QFileInfo(copy.value()).lastModified(), saved) << "the working copy is left as it came";
        }
        const OnServer after = OnServer::of(opened, content);
        EXPECT_EQ(after.bytes, c.after);
        EXPECT_EQ(after.mode, c.modeAfter ? c.modeAfter : before.mode);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.link, before.link);
        EXPECT_EQ(after.linkTarget, before.linkTarget);
        EXPECT_EQ(after.links, before.links);
        // Both 0444 cases must raise the question, whatever the answer, and no other case may.
        EXPECT_EQ(asked.isEmpty(), c.mode != 0444);
        if (c.layout == SaveCase::HardLinked) {
            EXPECT_EQ(read(content + ".other"), c.after) << "both names keep sharing one file";
        }
        // The list is not cleared between the cases, so a toast left by an earlier one fails this
        // as well.
        if (!c.written) {
            EXPECT_TRUE(toasts.isEmpty()) << toasts.value(0).message.toStdString();
        }
        // Both lookups give null for an id without a name, which the table prints as "?".
        const group *named = ::getgrgid(after.group);
        const passwd *owner = ::getpwuid(after.owner);
        std::printf("%-14s %-6s %04o->%04o %-6s %-11s %-6lu %s\n", qPrintable(c.name),
                    after.bytes == c.after ? (c.written ? "saved" : "kept") : "WRONG", unsigned(before.mode),
                    unsigned(after.mode), owner ? owner->pw_name : "?", named ? named->gr_name : "?",
                    (unsigned long)after.links,
                    after.link ? qPrintable("-> " + after.linkTarget) : "no");
        ::chmod(QFile::encodeName(remote(c.name)).constData(), 0755);
    }
}

} // namespace
