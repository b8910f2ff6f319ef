/*
 * Drives the SFTP panel over a live session as a user would, with typed paths, clicks, menus and
 * dialogs, and checks the outcome both in the widgets and on disk. The server runs on the same
 * machine, so the fixture's temporary folder is also the remote one. A test normally creates its
 * files first, then calls openPanel, which hands them to the login user, and goTo, which shows the
 * folder. Answers arrive through the event loop, so results are awaited rather than read at once.
 * Some tests need no panel and drive the editor, the opener or a transfer row directly.
 */
#include "../widget/term_widget_fixture.h"

#include "core/common/toast.h"
#include "view/desktop/term/sftp/sftp_ask_dialog.h"
#include "view/desktop/term/sftp/edited_files_menu.h"
#include "view/desktop/term/sftp/sftp_permission_dialog.h"
#include "view/desktop/term/sftp/term_editor.h"
#include "view/desktop/term/sftp/working_copy_opener.h"
#include "platform/platform_opener.h"
#include "view/desktop/term/sftp/sftp_transfer_panel.h"
#include "view/desktop/term/sftp/sftp_transfer_row.h"
#include "view/desktop/term/sftp/sftp_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QPointer>

#include <QDirIterator>
#include <QMimeData>
#include <Qsci/qsciscintilla.h>
#include <QUrl>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A toast as the handler received it, without its duration, kept so that tests can check what the
// user was told.
struct Shown
{
    QString title;
    QString message;
    Toast::Kind kind;
};

} // namespace

// The panel over a live session of the test sshd, listing a folder of its own; every refresh is let through.
class SftpWidgetTest : public TermWidgetFixture
{
protected:
    void SetUp() override
    {
        TermWidgetFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The handler is global and holds this fixture, so TearDown has to take it away again.
        Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind kind, int) {
            toasts.append({title, message, kind});
        });
    }

    void TearDown() override
    {
        // The panel goes first, while its session and the toast list still exist. The base fixture
        // is torn down last, after the handler no longer points here.
        panel.reset();
        Toast::setHandler({});
        TermWidgetFixture::TearDown();
    }

    // The login user of the sessions owns the test's folder, as a user owns their own files.
    void handOver() const
    {
        const passwd *user = ::getpwnam(host->username.toUtf8().constData());
        ASSERT_NE(user, nullptr);
        QStringList paths{folder.path()};
        // Hidden brings in the dot files and System the broken links. Without NoDotAndDotDot the
        // walk would also reach the parent folder.
        QDirIterator walk(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            paths.append(walk.next());
        // lchown changes a link itself, where chown would follow it to its target.
        for (const QString &path : paths)
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid), 0) << path.toStdString();
    }

    void openPanel()
    {
        // Comes before the session opens, so that the login user can read and change all that the
        // test has prepared. Files made later need another handOver if the server is to change
        // them.
        handOver();
        session = openLive();
        ASSERT_TRUE(waitFor([&] { return session->hasSftp; }));
        panel = std::make_unique<SftpWidget>(session);
        panel->resize(400, 600);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // Each reading of the clock lies one microsecond more than the refresh interval after the
        // last, so the throttle drops nothing. With the real clock, two quick steps of a test
        // could lose the second refresh.
        panel->logic().setClock([this] { return m_now += SftpWidgetLogic::kRefreshIntervalUs + 1; });
    }

    // Types the path and presses Enter, then waits for the folder's listing.
    bool goTo(const QString &typed, const QString &expectedPath)
    {
        panel->pathField()->setText(typed);
        QTest::keyClick(panel->pathField(), Qt::Key_Return);
        // The field may show the path before the rows arrive, so ".." is asked for as well. The
        // expected path is the resolved one: "bin/./tools/.." must end as the folder's "/bin".
        return waitFor([&] { return panel->pathField()->text() == expectedPath && listed().contains(".."); }, 15000);
    }

    // Gives the names as displayed, in row order. For a name with hidden characters that is the
    // escaped form and not the name on disk.
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < panel->list()->count(); ++row)
            names.append(panel->list()->item(row)->text());
        return names;
    }

    // Polls, since a listing is fetched from the server. The 15 seconds are an upper limit and not
    // a delay.
    bool lists(const QString &name) const
    {
        return waitFor([&] { return listed().contains(name); }, 15000);
    }

    // The point is in viewport coordinates. The event is sent straight to the viewport, with the
    // matching global position beside it.
    QMenu *rightClick(const QPoint &at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel->list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(panel->list()->viewport(), &event);
        return openMenu();
    }

    // Finds the row by its displayed text. A name that is not listed gives null, which choose
    // turns into a plain false instead of a crash.
    QMenu *rightClickOn(const QString &name)
    {
        const QList<QListWidgetItem *> found = panel->list()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : rightClick(panel->list()->visualItemRect(found.first()).center());
    }

    // Triggers the action with exactly this text and closes the menu, which would otherwise stay
    // open as the active popup. False means that there was no menu or no such action.
    static bool choose(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
            if (action->text() == text) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    }

    // Waits for a visible dialog of the type among the panel's children, and gives null when time
    // runs out. Hidden ones are passed over, since a dialog that was closed can remain a child
    // until it is deleted.
    template <typename Dialog>
    Dialog *dialog() const
    {
        Dialog *found = nullptr;
        waitFor(
            [&] {
                for (Dialog *shown : panel->findChildren<Dialog *>())
                    if (shown->isVisible())
                        found = shown;
                return found != nullptr;
            },
            15000);
        return found;
    }

    // The path serves both sides: the test uses it on disk and the panel as a remote path.
    QString local(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::shared_ptr<TermModel> session;
    std::unique_ptr<SftpWidget> panel;
    QList<Shown> toasts;

private:
    // Time as the panel's throttle sees it, moved on by the clock that openPanel installs.
    qint64 m_now = 0;
};

TEST_F(SftpWidgetTest, ListsTheFolderInOrderAndMovesThroughIt)
{
    for (const char *name : {".cache", "bin", "bin/tools"})
        ASSERT_TRUE(QDir(folder.path()).mkpath(name));
    // Each file holds its own name, which is where the size of 8 expected for "Zeta.txt" comes
    // from.
    for (const char *name : {"Zeta.txt", "alpha.txt", ".profile"}) {
        QFile file(local(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    // The link leads to a folder, yet it is expected among the files, without a folder's type.
    ASSERT_TRUE(QFile::link(local("bin"), local("linked")));
    openPanel();

    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    EXPECT_EQ(listed(), QStringList({".", "..", ".cache", "bin", "Zeta.txt", "alpha.txt", "linked", ".profile"}));
    // Indexes follow the order just checked: 3 is "bin", 4 is "Zeta.txt" and 6 is "linked".
    const QList<FileItem> &files = session->sftp.sftpFiles.value();
    EXPECT_EQ(files.at(3).type, "folder");
    EXPECT_EQ(files.at(4).type, "text");
    EXPECT_EQ(files.at(4).size, 8);
    EXPECT_EQ(files.at(6).type, "unknown") << "a link is listed as a file";

    // A tap on the link only prints; a tap on a folder goes in; ".." comes back.
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {},
                      panel->list()->visualItemRect(panel->list()->item(6)).center());
    // Nothing should happen after this click, so a short fixed wait takes the place of a
    // condition.
    QTest::qWait(50);
    EXPECT_EQ(panel->pathField()->text(), folder.path());
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {},
                      panel->list()->visualItemRect(panel->list()->item(3)).center());
    ASSERT_TRUE(lists("tools"));
    EXPECT_EQ(panel->pathField()->text(), folder.path() + "/bin");
    panel->logic().navigateToFolder("..", SftpWidgetLogic::kNameMode);
    ASSERT_TRUE(lists("Zeta.txt"));
    EXPECT_EQ(panel->pathField()->text(), folder.path());

    // Typed relative paths go from the folder shown.
    ASSERT_TRUE(goTo("bin/./tools/..", folder.path() + "/bin"));
    ASSERT_TRUE(goTo("../.cache", folder.path() + "/.cache"));
    ASSERT_TRUE(goTo("/", "/"));
    // The root is its own parent, so going up must leave the path as it is.
    panel->logic().navigateToFolder("..", SftpWidgetLogic::kNameMode);
    EXPECT_EQ(panel->pathField()->text(), "/");
}

TEST_F(SftpWidgetTest, MenusBelongToWhereTheClickWas)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("sub"));
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));

    // A click on a row offers what can be done to that entry, and the copied path is the entry's
    // own.
    QMenu *entry = rightClickOn("sub");
    ASSERT_NE(entry, nullptr);
    QStringList texts;
    for (QAction *action : entry->actions())
        texts.append(action->text());
    EXPECT_EQ(texts, QStringList({"进入", "新建文件夹", "重命名", "下载", "在当前目录上传", "在当前目录上传文件夹", "复制文件路径",
                                  "修改权限", "删除"}));
    ASSERT_TRUE(choose(entry, "复制文件路径"));
    EXPECT_EQ(clipboard(), folder.path() + "/sub");
    // The first menu has to be gone before the next click, or openMenu could still find the old
    // one.
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));

    // Five pixels above the bottom edge lies below the few rows, so the click hits no entry. The
    // menu then offers only what concerns the folder, and the copied path is the folder's.
    QMenu *empty = rightClick({10, panel->list()->viewport()->height() - 5});
    ASSERT_NE(empty, nullptr);
    QStringList emptyTexts;
    for (QAction *action : empty->actions())
        emptyTexts.append(action->text());
    EXPECT_EQ(emptyTexts, QStringList({"新建文件夹", "在当前目录上传", "在当前目录上传文件夹", "复制文件路径"}));
    ASSERT_TRUE(choose(empty, "复制文件路径"));
    EXPECT_EQ(clipboard(), folder.path());
}

// One folder goes through its whole life here: created, renamed, refused deletion while it holds a
// file, emptied and deleted. Each step needs the outcome of the one before.
TEST_F(SftpWidgetTest, CreatesRenamesAndDeletesOnTheServer)
{
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));

    QTest::mouseClick(panel->newFolderButton(), Qt::LeftButton);
    auto *create = dialog<SftpAskDialog>();
    ASSERT_NE(create, nullptr);
    create->field()->setText("made");
    create->confirmButton()->click();
    ASSERT_TRUE(lists("made"));
    EXPECT_TRUE(QFileInfo(local("made")).isDir());

    ASSERT_TRUE(choose(rightClickOn("made"), "重命名"));
    // QPointer turns null once the dialog is deleted, so the checks below can tell a dialog that
    // stayed from one that is gone without touching freed memory.
    QPointer rename = dialog<SftpAskDialog>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->field()->placeholderText(), "made");
    rename->confirmButton()->click();
    QTest::qWait(100);
    EXPECT_TRUE(rename && rename->isVisible()) << "an empty name keeps the dialog";
    // The quote and the semicolon have a meaning to a shell. The name must arrive on the server as
    // plain text.
    rename->field()->setText("a'b; touch x");
    rename->confirmButton()->click();
    ASSERT_TRUE(lists("a'b; touch x"));
    EXPECT_TRUE(waitFor([&] { return rename.isNull(); }));
    EXPECT_TRUE(QFileInfo(local("a'b; touch x")).isDir());

    QFile inside(local("a'b; touch x/file.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    // The new file belongs to the user running the tests, so ownership is passed on again before
    // the server is asked to delete anything.
    handOver();
    ASSERT_TRUE(choose(rightClickOn("a'b; touch x"), "删除"));
    QPointer refuse = dialog<SftpAskDialog>();
    ASSERT_NE(refuse, nullptr);
    refuse->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "删除失败");
    EXPECT_EQ(toasts.last().message, "该目录下存在文件，无法直接删除");
    // A refusal is told twice, by the toast and inside the dialog, which stays open. The file must
    // have survived the attempt.
    EXPECT_TRUE(refuse && refuse->isVisible());
    EXPECT_TRUE(refuse->failure()->isVisibleTo(refuse));
    EXPECT_EQ(refuse->failure()->text(), "该目录下存在文件，无法直接删除");
    EXPECT_TRUE(QFileInfo(local("a'b; touch x/file.txt")).exists());
    refuse->close();

    // Emptying the folder first lifts the refusal, and the same menu entry then has to succeed.
    panel->logic().navigateToFolder("a'b; touch x", SftpWidgetLogic::kNameMode);
    ASSERT_TRUE(lists("file.txt"));
    ASSERT_TRUE(choose(rightClickOn("file.txt"), "删除"));
    dialog<SftpAskDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(local("a'b; touch x/file.txt")); }));
    panel->logic().navigateToFolder("..", SftpWidgetLogic::kNameMode);
    ASSERT_TRUE(lists("a'b; touch x"));
    ASSERT_TRUE(choose(rightClickOn("a'b; touch x"), "删除"));
    dialog<SftpAskDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(local("a'b; touch x")); }));
    // The folder vanishes on disk before the refreshed listing arrives, so the row is waited for
    // separately.
    EXPECT_TRUE(waitFor([&] { return !listed().contains("a'b; touch x"); }));
}

// Hostile names show their hidden characters, and what is done to them reaches the file of that name.
TEST_F(SftpWidgetTest, NamesThatHideCharactersShowThemAndKeepTheirFiles)
{
    // A direction override, a line break, a pair of isolates and a control character. These are
    // the real names on disk; the list is expected to show the escaped ones.
    const QStringList names{QStringLiteral("rtl\u202Etxt.exe"), "new\nline.txt", QStringLiteral("a\u2066b\u2069c"), "bell\a"};
    for (const QString &name : names) {
        QFile file(local(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    for (const char *shown : {"rtl\\u202Etxt.exe", "new\\nline.txt", "a\\u2066b\\u2069c", "bell\\u0007"})
        EXPECT_TRUE(lists(shown)) << shown << " in " << listed().join(" | ").toStdString();
    // The row is picked by its escaped text, but the deletion must reach the file with the real
    // line break. A panel that sent the displayed text to the server would miss it.
    ASSERT_TRUE(choose(rightClickOn("new\\nline.txt"), "删除"));
    SftpAskDialog *ask = dialog<SftpAskDialog>();
    ASSERT_NE(ask, nullptr);
    ask->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(local("new\nline.txt")); }));
    EXPECT_TRUE(QFileInfo::exists(local(names.first())));
}

// A listing that fails says why in the panel and offers to try again.
TEST_F(SftpWidgetTest, AFailedListingSaysWhyAndRetries)
{
    ASSERT_TRUE(QDir().mkpath(local("shut")));
    QFile inside(local("shut/seen.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    openPanel();
    // Shut only after openPanel, because handOver still had to walk into the folder to reach the
    // file in it.
    ASSERT_EQ(::chmod(QFile::encodeName(local("shut")).constData(), 0), 0);
    // goTo would wait for rows that cannot come, so the path is entered by hand.
    panel->pathField()->setText(local("shut"));
    QTest::keyClick(panel->pathField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return panel->listingFailure()->isVisibleTo(panel.get()); }));
    EXPECT_TRUE(panel->listingFailure()->text().contains(local("shut"))) << panel->listingFailure()->text().toStdString();
    // The message takes the place of the list, so old rows are not mistaken for the content of
    // this folder.
    EXPECT_FALSE(panel->list()->isVisibleTo(panel.get()));
    ASSERT_EQ(::chmod(QFile::encodeName(local("shut")).constData(), 0755), 0);
    // Retry must go back to the path that failed, with nothing typed again.
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(lists("seen.txt"));
    EXPECT_FALSE(panel->listingFailure()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->list()->isVisibleTo(panel.get()));
}

TEST_F(SftpWidgetTest, PermissionsRunOnAQuotedNameAndCheckTheOutcome)
{
    // If the name reached the shell without quotes, the part after the semicolon would run and
    // leave a file called "marker" behind.
    const QString name = "a'b; touch marker";
    ASSERT_TRUE(QDir(folder.path()).mkpath(name));
    ASSERT_EQ(::chmod(QFile::encodeName(local(name)).constData(), 0755), 0);
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));

    ASSERT_TRUE(choose(rightClickOn(name), "修改权限"));
    auto *editor = dialog<SftpPermissionDialog>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->kindLabel(), nullptr);
    EXPECT_EQ(editor->kindLabel()->text(), "类型：目录");
    EXPECT_EQ(editor->digitsLabel()->text(), "当前权限：755");
    // Boxes count read, write, execute for owner, group and others, so 4 is the group's write bit:
    // 755 plus 020 gives 775.
    editor->box(4)->click();
    EXPECT_EQ(editor->digitsLabel()->text(), "当前权限：775");
    editor->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().message, "✅ 已修改权限为 775");
    EXPECT_EQ(QFileInfo(local(name)).permissions() & QFileDevice::WriteGroup, QFileDevice::WriteGroup);
    const passwd *user = ::getpwnam(host->username.toUtf8().constData());
    ASSERT_NE(user, nullptr);
    // A command without a folder of its own would run in the login user's home, so the marker is
    // looked for there as well as in the folder shown.
    EXPECT_FALSE(QFileInfo::exists(QDir(QFile::decodeName(user->pw_dir)).filePath("marker")));
    EXPECT_FALSE(QFileInfo::exists(local("marker")));
    // The dialog has to close by itself after a success; any one still visible keeps the wait
    // going.
    EXPECT_TRUE(waitFor([&] {
        for (auto *shown : panel->findChildren<SftpPermissionDialog *>())
            if (shown->isVisible())
                return false;
        return true;
    }));

    // A path gone meanwhile: the dialog opens with 644 and no kind, and chmod's failure is what shows.
    ASSERT_TRUE(QDir(local(name)).removeRecursively());
    // Cleared so that the wait below cannot end on the earlier success toast.
    toasts.clear();
    ASSERT_TRUE(choose(rightClickOn(name), "修改权限"));
    auto *gone = dialog<SftpPermissionDialog>();
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->kindLabel(), nullptr);
    EXPECT_EQ(gone->digitsLabel()->text(), "当前权限：644");
    gone->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_TRUE(toasts.last().message.startsWith("❌ 修改失败: ")) << toasts.last().message.toStdString();
    EXPECT_EQ(toasts.last().kind, Toast::Kind::Error);
}

TEST_F(SftpWidgetTest, FollowsTheTerminalOnlyWhenTheSettingSaysSo)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("one"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("two"));
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));

    // The refusal comes first: the panel must stay for a while after the terminal's directory has
    // changed. A fixed wait is needed, as there is no event to wait for.
    storeSetting("sftp_auto_follow", "switch", false);
    session->currentDirectory.set(local("one"));
    QTest::qWait(300);
    EXPECT_EQ(panel->pathField()->text(), folder.path());

    storeSetting("sftp_auto_follow", "switch", true);
    // A different folder from the one before, so the directory really changes and the move can
    // only come from this step.
    session->currentDirectory.set(local("two"));
    EXPECT_TRUE(waitFor([&] { return panel->pathField()->text() == local("two"); }));
    EXPECT_TRUE(lists(".."));
}

TEST_F(SftpWidgetTest, AnswersAfterThePanelOrTheSessionIsGoneAreDropped)
{
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    // Both requests are still open when the panel goes. An answer that reached the callback all
    // the same would fail the test.
    panel->logic().refreshFiles();
    panel->logic().readMode(folder.path(), [](std::optional<quint32>) { ADD_FAILURE() << "answered a gone panel"; });
    panel.reset();
    settle();

    // The path lives in the session and not in the panel, so a second panel starts where the first
    // one stood.
    panel = std::make_unique<SftpWidget>(session);
    EXPECT_EQ(panel->pathField()->text(), folder.path()) << "the session keeps its folder";
    panel->logic().setClock([] { return qint64(0); });
    panel->logic().loadFiles(folder.path());
    // Now the session ends while a listing is under way. There is no value to check afterwards;
    // the test passes by getting through.
    logic->closeTerm(session->id);
    settle();
    QTest::qWait(100);
}

// A session without SFTP: the throttle alone decides whether a refresh goes through.
TEST_F(SftpWidgetTest, RefreshesWithinThreeHundredMillisecondsAreDropped)
{
    auto idle = putIdle(host);
    SftpWidgetLogic panelLogic(idle, state().transferTasks);
    // Held by reference in the clock, so adding to it moves the throttle's time without any
    // waiting. Units are microseconds.
    qint64 now = 1000000;
    panelLogic.setClock([&] { return now; });
    EXPECT_TRUE(panelLogic.refreshFiles());
    // The gap must be more than 300000 since the last accepted refresh. The first step lands
    // exactly on it and is dropped, and one microsecond later the gap is 300001 and the refresh
    // passes. A dropped attempt therefore does not restart the interval. The third step is again
    // just over the limit, the last one far below it.
    const QList<std::pair<qint64, bool>> steps{{300000, false}, {1, true}, {300001, true}, {100, false}};
    qint64 accepted = now;
    for (const auto &[later, expected] : steps) {
        now += later;
        EXPECT_EQ(panelLogic.refreshFiles(), expected) << now - accepted;
        if (expected)
            accepted = now;
    }
}

// Files chosen in the picker upload at once into the folder shown; the list shows them, the badge counts
// the unfinished ones, and the listing shows them once all are done.
TEST_F(SftpWidgetTest, PickedFilesUploadIntoTheFolderShownAndTheListFollowsThem)
{
    QTemporaryDir picked;
    for (const char *name : {"one.txt", "二.txt"}) {
        QFile file(picked.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
    }
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    // Stands in for the file dialog, which would otherwise block the test waiting for a user.
    panel->setFilePicker([&] { return QStringList{picked.filePath("one.txt"), picked.filePath("二.txt")}; });
    ASSERT_TRUE(choose(rightClick({10, panel->list()->viewport()->height() - 5}), "在当前目录上传"));
    // Checked right after the choice, before the event loop is waited on, while the uploads are
    // still unfinished.
    EXPECT_TRUE(panel->badge()->isVisibleTo(panel.get()));
    ASSERT_TRUE(lists("二.txt")) << "the listing refreshes once all are done";
    EXPECT_TRUE(lists("one.txt"));
    // The full size shows that the content arrived and not just the name.
    EXPECT_EQ(QFileInfo(local("二.txt")).size(), 3000);
    EXPECT_FALSE(panel->badge()->isVisibleTo(panel.get()));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "传输完毕");

    panel->openDownloadManager();
    EXPECT_TRUE(panel->transferPanelOpen());
    SftpTransferPanel *list = panel->transferPanel();
    // The panel may still be moving into place, so its final position is awaited. QRect::bottom()
    // is the last row inside the rectangle, hence height minus one: 599 for a panel 600 high.
    EXPECT_TRUE(waitFor([&] { return list->geometry().bottom() == panel->height() - 1; }));
    EXPECT_EQ(list->countLabel()->text(), "当前任务数量: 2");
    ASSERT_EQ(list->rows().size(), 2);
    EXPECT_EQ(list->rows().at(1)->sizesLabel()->text(), "3kb/3kb");
    EXPECT_TRUE(list->rows().at(0)->pauseButton()->isVisibleTo(list));
    // Clearing takes the finished tasks out of the list, so the count drops to zero.
    list->clearButton()->click();
    EXPECT_EQ(list->countLabel()->text(), "当前任务数量: 0");
    list->closeButton()->click();
    EXPECT_FALSE(panel->transferPanelOpen());
}

// A download from the entry menu lands in the download folder of the setting; a failed one shows its
// error in its row instead of turning for ever.
TEST_F(SftpWidgetTest, DownloadsGoIntoTheSettingsFolderAndAFailureShowsInTheRow)
{
    QTemporaryDir downloads;
    // The folder does not exist yet and has a space in its name; the panel is expected to create
    // it.
    storeSetting("sftp_download_path", "text", downloads.filePath("in here"));
    QFile file(local("remote.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("from the host");
    file.close();
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    // The setting is read asynchronously, and a download started before the path is known would
    // have no place to go.
    ASSERT_TRUE(waitFor([&] { return !panel->logic().downloadPath().isEmpty(); }));
    EXPECT_TRUE(QFileInfo(downloads.filePath("in here")).isDir());
    ASSERT_TRUE(choose(rightClickOn("remote.txt"), "下载"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(downloads.filePath("in here/remote.txt")); }));
    QFile landed(downloads.filePath("in here/remote.txt"));
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), QByteArray("from the host"));

    // Deleted on the server while the panel still lists it, so that the next download must fail.
    ASSERT_TRUE(QFile::remove(local("remote.txt")));
    panel->logic().downFile("remote.txt");
    panel->openDownloadManager();
    // A new task is appended, so the failing download is in the last row.
    SftpTransferRow *row = panel->transferPanel()->rows().last();
    ASSERT_TRUE(waitFor([&] { return row->errorLabel()->isVisibleTo(row); }));
    EXPECT_FALSE(row->errorLabel()->text().isEmpty());
    EXPECT_EQ(toasts.last().title, "文件下载失败");
    // Nothing was saved, so the row offers no folder to open.
    EXPECT_FALSE(row->folderButton()->isVisibleTo(row));
}

// Dropped files go one after another, dropped folders as archives; a path that is neither is skipped.
TEST_F(SftpWidgetTest, DroppedFilesAndFoldersUploadIntoTheFolderShown)
{
    QTemporaryDir dropped;
    ASSERT_TRUE(QDir(dropped.path()).mkpath("tree/inner"));
    for (const char *name : {"a.txt", "b.txt", "tree/inner/c.txt"}) {
        QFile file(dropped.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    QMimeData data;
    // The missing path stands between the two files on purpose: if it stopped the queue, "b.txt"
    // would never arrive.
    data.setUrls({QUrl::fromLocalFile(dropped.filePath("a.txt")), QUrl::fromLocalFile(dropped.filePath("missing")),
                  QUrl::fromLocalFile(dropped.filePath("b.txt")), QUrl::fromLocalFile(dropped.filePath("tree"))});
    // The events are built and sent by hand, without a real drag. The enter event must be
    // accepted, since Qt delivers no drop to a widget that refused it.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(panel.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(panel.get(), &drop);
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(local("a.txt")) && QFileInfo::exists(local("b.txt")); }));
    // The file two levels down proves that the folder was unpacked with its structure and not just
    // created.
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(local("tree/inner/c.txt")); }));
    EXPECT_FALSE(QFileInfo::exists(local("missing")));
    EXPECT_TRUE(lists("tree"));
}

// "使用内部编辑" opens the file's working copy in the editor; saving it there changes the file on the server,
// and the edited-files list of the session shows it.
TEST_F(SftpWidgetTest, SavingInTheInternalEditorChangesTheFileOnTheServer)
{
    QFile file(local("app.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("port = 1\n");
    file.close();
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    ASSERT_TRUE(choose(rightClickOn("app.conf"), "使用内部编辑"));
    TermEditor *editor = nullptr;
    // The editor is a window of its own and not a child of the panel, so it is looked for among
    // the top-level widgets.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<TermEditor *>(shown); found && found->isVisible())
                editor = found;
        return editor != nullptr;
    }));
    EXPECT_EQ(editor->editor()->text(), "port = 1\n");
    // Made behind the panel's back: the listing shows it once the saved copy is uploaded.
    QFile other(local("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    editor->editor()->setText("port = 2\n");
    ASSERT_TRUE(editor->saveFile());
    EXPECT_TRUE(editor->notice().contains("内容已保存"));
    QFile server(local("app.conf"));
    // Reads the file afresh on each poll, because the upload happens some time after the save. An
    // unfinished write simply does not match yet.
    ASSERT_TRUE(waitFor([&] {
        server.open(QIODevice::ReadOnly);
        const QByteArray now = server.readAll();
        server.close();
        return now == "port = 2\n";
    }));
    EXPECT_TRUE(lists("other.txt"));

    // The editor button's menu lists the file by its name.
    QMenu *edited = EditedFilesMenu::popup(panel.get(), QPoint(100, 100));
    ASSERT_NE(edited, nullptr);
    // Exactly one file was opened in this session, so the menu holds one action.
    ASSERT_EQ(edited->actions().size(), 1);
    EXPECT_EQ(edited->actions().first()->text(), QStringLiteral("app.conf"));
    edited->close();
    editor->close();
}

TEST_F(SftpWidgetTest, TheEditorFindsTextFromTheCursorOnWithoutWrapping)
{
    QTemporaryDir copies;
    QFile copy(copies.filePath("notes.txt"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("one\ntwo\nneedle here\nfour\nfive\nsix\nthe needle\n");
    copy.close();
    TermEditor editor(copies.filePath("notes.txt"), {});
    // Starts from the top, so that the hits must come in the order of the text.
    editor.editor()->setCursorPosition(0, 0);
    editor.searchField()->setText("needle");
    int line = 0, column = 0, endLine = 0, endColumn = 0;
    for (const int expected : {2, 6}) {
        editor.searchNext();
        editor.editor()->getSelection(&line, &column, &endLine, &endColumn);
        EXPECT_EQ(line, expected);
    }
    editor.searchNext();
    EXPECT_TRUE(editor.notice().contains("未找到 \"needle\"")) << editor.notice().toStdString();
    // A path without a file must still give a usable editor, which reports the problem in its
    // notice.
    TermEditor missing(copies.filePath("gone.txt"), {});
    EXPECT_TRUE(missing.notice().contains("文件不存在："));
}

// A save the disk cannot take (here a file size limit) leaves the copy as it was, so the watch loop has
// nothing half-written to upload, and says so in the editor.
TEST_F(SftpWidgetTest, AFailedSaveLeavesTheCopyWhole)
{
    QTemporaryDir copies;
    const QString path = copies.filePath("notes.txt");
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("old text\n");
    copy.close();
    TermEditor editor(path, QByteArray("UTF-8"));
    // 200 bytes, well above the limit of 64 set below, so the write cannot be completed.
    editor.editor()->setText(QString(200, QLatin1Char('x')));
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that the editor can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    rlimit limited = previous;
    limited.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // The limit holds for the whole process, so nothing but the save runs under it. The result is
    // kept in a variable and checked once limit and signal handler are back.
    const bool saved = editor.saveFile();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(editor.notice().contains("保存失败")) << editor.notice().toStdString();
    // Reads the file from disk again: the old text must be there in full, neither cut short nor
    // mixed with the new one.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("old text\n"));
}

// Without a window manager the editor's window has no frame: it closes from inside.
TEST_F(SftpWidgetTest, TheEditorClosesByItsButtonAndByCtrlW)
{
    QTemporaryDir copies;
    QFile copy(copies.filePath("notes.txt"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("text\n");
    copy.close();
    // Each round has a new editor, since the first way of closing leaves its window hidden.
    for (const bool byKey : {false, true}) {
        TermEditor editor(copies.filePath("notes.txt"), QByteArray("UTF-8"));
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        // The shortcut has to work while the text area has the focus, which is where a user
        // presses it.
        editor.editor()->setFocus();
        if (byKey)
            QTest::keyClick(editor.editor(), Qt::Key_W, Qt::ControlModifier);
        else
            editor.findChild<QToolButton *>(QStringLiteral("editorClose"))->click();
        EXPECT_FALSE(editor.isVisible()) << (byKey ? "Ctrl+W" : "the close button");
    }
}

// Transfers and openings started from a panel go on, or end quietly, once the panel is gone.
TEST_F(SftpWidgetTest, WorkStartedFromAPanelOutlivesIt)
{
    QTemporaryDir picked;
    QFile file(picked.filePath("later.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Large enough that the upload is unlikely to be over before the panel is destroyed.
    file.write(QByteArray(100000, 'y'));
    file.close();
    QFile remote(local("edit.txt"));
    ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
    remote.close();
    openPanel();
    ASSERT_TRUE(goTo(folder.path(), folder.path()));
    panel->logic().upLoadFiles({picked.filePath("later.txt")});
    panel->logic().editFile("edit.txt", EditMode::kInternalEditor, [](Result<QString>) { ADD_FAILURE() << "answered a gone panel"; });
    // The transfer list is open as well, so its rows go away while their task is still running.
    panel->openDownloadManager();
    panel.reset();
    // The upload must finish without the panel. Its size is awaited, since the name alone could
    // belong to a partial file.
    EXPECT_TRUE(waitFor([&] { return QFileInfo(local("later.txt")).size() == 100000; }));
    settle();
}

namespace {

// Takes the place of the system's opener and notes each path instead of starting a program. It
// reports success every time, so callers carry on as after a real opening.
class NotingOpener : public PlatformOpener
{
public:
    explicit NotingOpener(QStringList &opened) : m_opened(opened) {}
    Status openFile(const QString &path) override
    {
        m_opened.append(path);
        return {};
    }

private:
    // Refers to the test's own list, which must outlive the opener. The test therefore removes the
    // opener before it returns.
    QStringList &m_opened;
};

} // namespace

// The system's program opens a working copy at once, unless the copy is of a type that would run: that
// is asked first.
TEST_F(SftpWidgetTest, AnExecutableWorkingCopyIsOpenedOnlyOnceTheUserAgrees)
{
    QStringList opened;
    PlatformOpener::replace(std::make_unique<NotingOpener>(opened));
    QWidget window;
    window.show();
    WorkingCopyOpener::open(&window, "/w/notes.txt", EditMode::kDefaultProgram, {});
    EXPECT_EQ(opened, QStringList({"/w/notes.txt"}));
    // The capital letters show that the extension is compared without regard to case.
    WorkingCopyOpener::open(&window, "/w/setup.EXE", EditMode::kDefaultProgram, {});
    SftpAskDialog *ask = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (SftpAskDialog *shown : window.findChildren<SftpAskDialog *>())
            if (shown->isVisible())
                ask = shown;
        return ask != nullptr;
    }));
    EXPECT_EQ(opened.size(), 1) << "nothing runs before the answer";
    // The path is noted within the click itself, so the next check needs no wait.
    ask->confirmButton()->click();
    EXPECT_EQ(opened, QStringList({"/w/notes.txt", "/w/setup.EXE"}));
    PlatformOpener::replace(nullptr);
}

// A warning shows where an error would, in its own colour; local packing and unpacking say which is under way.
TEST(SftpTransferRowTest, WarningsAndLocalPackingShowInTheRow)
{
    // The task has no connection, so nothing is transferred. The test sets its state by hand and
    // watches the row follow.
    auto task = std::make_shared<FileManager>("/l/site.tar.gz", "/r", QPointer<SshConnection>(), TransferDirection::kDownload);
    task->isFolder.set(1);
    task->folderName.set("site");
    SftpTransferRow row(task);
    // Collects the texts of the labels that would be seen. The row itself is never shown, so
    // visibility is asked relative to it.
    const auto shownIn = [](const QWidget &widget) {
        QStringList texts;
        for (const QLabel *label : widget.findChildren<QLabel *>())
            if (label->isVisibleTo(&widget))
                texts.append(label->text());
        return texts;
    };
    EXPECT_FALSE(row.errorLabel()->isVisibleTo(&row));
    task->warning.set("tar: logs/app.log: file changed as we read it");
    EXPECT_TRUE(row.errorLabel()->isVisibleTo(&row));
    EXPECT_EQ(row.errorLabel()->text(), task->warning.value());
    task->status.set(TransferStatus::kUnpacking);
    EXPECT_TRUE(shownIn(row).contains("解压中"));
    // Warning and error share one label. The error takes over although the warning is still set.
    task->error.set("disk full");
    EXPECT_EQ(row.errorLabel()->text(), "disk full");

    auto upload = std::make_shared<FileManager>("/l/site.tar.gz", "/r", QPointer<SshConnection>(), TransferDirection::kUpload);
    // Set before the row is built, so the row must read the current state at the start. The first
    // row was built earlier and had to follow changes.
    upload->status.set(TransferStatus::kPacking);
    SftpTransferRow packing(upload);
    EXPECT_TRUE(shownIn(packing).contains("打包中"));
}
