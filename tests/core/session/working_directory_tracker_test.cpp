#include "session_fixture.h"

#include "core/session/remote_folders.h"
#include "core/session/working_directory_tracker.h"
#include "core/ssh/ssh_connection.h"
#include "support/is_ok.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kPwned = QStringLiteral("pwned");

} // namespace

// A connected session whose shell has its own home, beside a folder tree the server sees (it runs
// on this machine).
class WorkingDirectoryTrackerTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        sshd.setOwnHome(true);
        ASSERT_TRUE(isOk(sshd.start()));
        ASSERT_TRUE(tree.isValid());
        // The login may be the test account's, which must see into the tree.
        ASSERT_TRUE(QFile::setPermissions(tree.path(), QFileDevice::Permissions(0x7755)));
        for (const char *folder : {"a/b", "bob", "it's", "a;touch pwned", "a b", "$(touch pwned)", "`touch pwned`"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromUtf8(folder)));
        model = &openSession(storeHost(sshd, QStringLiteral("t")));
        model->reConnect(*this);
        ASSERT_TRUE(connects()) << printed().join(QString()).toStdString();
        // The one-time pwd comes first, so it cannot overwrite what a test's cd sets.
        ASSERT_TRUE(waitFor([&] { return model->currentDirectory.value() != QStringLiteral("/"); }));
        startFolder = model->currentDirectory.value();
        // The shell itself says where "~" is; the fixture gives it a HOME of its own.
        ASSERT_TRUE(typeAndSee(*model, QStringLiteral("printf 'H=%s=H\\n' \"$HOME\"\r"), QStringLiteral("=H\n")));
        const QRegularExpressionMatch said = QRegularExpression(QStringLiteral("H=(/[^=]*)=H")).match(model->terminal.bufferText());
        ASSERT_TRUE(said.hasMatch()) << model->terminal.bufferText().toStdString();
        home = said.captured(1);
    }

    QString in(const QString &name) const { return tree.path() + QLatin1Char('/') + name; }

    // Enters the row as the key handler hands it over and waits for every cd of it to be answered.
    QString enter(const QString &row)
    {
        WorkingDirectoryTracker::processCommand(*model, row);
        EXPECT_TRUE(waitFor([&] { return !WorkingDirectoryTracker::of(*model).busy(); }));
        return model->currentDirectory.value();
    }

    bool nothingRan() const
    {
        // Commands on the exec channel start in the login's own folder.
        for (const QString &folder : {home, startFolder, tree.path()})
            if (QFile::exists(folder + QLatin1Char('/') + kPwned))
                return false;
        return true;
    }

    SshdFixture sshd;
    QTemporaryDir tree;
    TermModel *model = nullptr;
    QString home;
    QString startFolder;
};

TEST_F(WorkingDirectoryTrackerTest, EnteredRowsMoveTheFolderTheServerConfirms)
{
    struct Case
    {
        QString from;
        QString row;
        QString folder;
    };
    const QString root = tree.path();
    const QList<Case> cases{
        {"/", "root@host:~# cd " + in("a/b"), in("a/b")},
        {in("a/b"), "$ cd ../../bob", in("bob")},
        {in("a"), "cd ./b/", in("a/b")},
        {in("a/b"), "cd ..", in("a")},
        {"/", "cd ..", "/"},
        {in("a"), "cd /no/such/dir", in("a")},
        {in("a"), "cd b/missing", in("a")},
        {in("a"), "cd", home},
        {in("a"), "cd ~", home},
        {in("a"), "cd ~/", home},
        {root, "cd a && cd b", in("a/b")},
        {root, "cd a; cd missing; cd b", in("a/b")},
        {in("a"), "ls; cd ..; cd bob", in("bob")},
        {root, "cd " + in("a b"), in("a")},
        {root, "echo abcd" + in("bob"), root},
        {root, "user@cdn01:~$ ls " + in("bob"), root},
        {root, "echo cd " + in("bob"), root},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        model->currentDirectory.set(c.from);
        EXPECT_EQ(enter(c.row).toStdString(), c.folder.toStdString());
    }
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
}

TEST_F(WorkingDirectoryTrackerTest, HomeIsTheRemoteUsersAndIsReadOncePerConnection)
{
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("app")));
    model->currentDirectory.set(QStringLiteral("/"));
    EXPECT_EQ(enter(QStringLiteral("cd ~/app")), home + QStringLiteral("/app"));
    EXPECT_NE(home, QStringLiteral("/root"));
    EXPECT_EQ(enter(QStringLiteral("cd ~")), home);
    EXPECT_EQ(enter(QStringLiteral("cd ~/app")), home + QStringLiteral("/app"));
}

TEST_F(WorkingDirectoryTrackerTest, HostileFolderNamesAreEnteredAndNothingElseRuns)
{
    struct Case
    {
        QString row;
        QString folder;
    };
    const QList<Case> cases{
        {"cd \"" + in("it's") + "\"", in("it's")},
        {"cd " + in("it\\'s"), in("it's")},
        {"cd '" + in("a;touch pwned") + "'", in("a;touch pwned")},
        {"cd " + in("a\\ b"), in("a b")},
        {"cd '" + in("a b") + "'", in("a b")},
        {"cd '" + in("$(touch pwned)") + "'", in("$(touch pwned)")},
        {"cd '" + in("`touch pwned`") + "'", in("`touch pwned`")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        model->currentDirectory.set(QStringLiteral("/"));
        EXPECT_EQ(enter(c.row).toStdString(), c.folder.toStdString());
    }
    // Straight to the test, paths that would break out of a naive quoting.
    for (const QString &path : {in("x'; touch pwned; echo '"), in("$(touch pwned)x"), in("x\";touch pwned;\"")}) {
        std::optional<bool> exists;
        RemoteFolders::checkServerPathExist(*model->sshClient, path, [&](Result<bool> answer) {
            ASSERT_TRUE(isOk(answer));
            exists = answer.value();
        });
        ASSERT_TRUE(waitFor([&] { return exists.has_value(); }));
        EXPECT_FALSE(*exists) << path.toStdString();
    }
    EXPECT_TRUE(nothingRan());
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
}

// Each cd starts from the folder the one before it left, however fast they come, and they hold
// at most one channel of the connection between them.
TEST_F(WorkingDirectoryTrackerTest, FiftyQuickCdsAreAllAnsweredInOrder)
{
    model->currentDirectory.set(tree.path());
    int changes = 0;
    QObject::connect(&model->currentDirectory, &ObservableBase::changed, model, [&] { ++changes; });
    const QStringList round{"$ cd a", "$ cd b", "$ cd ..", "$ cd .."};
    for (int i = 0; i < 50; ++i)
        WorkingDirectoryTracker::processCommand(*model, round[i % round.size()]);
    ASSERT_TRUE(waitFor([&] { return !WorkingDirectoryTracker::of(*model).busy(); }));
    EXPECT_EQ(changes, 50);
    EXPECT_EQ(model->currentDirectory.value(), in("a/b"));
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
}

// A test under way when the connection goes is never answered; the cds after it are not held up by
// it, and the next connection is asked again where home is.
TEST_F(WorkingDirectoryTrackerTest, ACdAfterTheConnectionWentGoesToTheErrorLogAndANewConnectionServesAgain)
{
    EXPECT_EQ(enter(QStringLiteral("cd ~")), home);
    model->currentDirectory.set(QStringLiteral("/"));
    WorkingDirectoryTracker::processCommand(*model, "cd " + in("a"));
    model->close();
    WorkingDirectoryTracker::processCommand(*model, QStringLiteral("cd /tmp"));
    EXPECT_FALSE(WorkingDirectoryTracker::of(*model).busy());
    EXPECT_EQ(model->currentDirectory.value(), QStringLiteral("/"));
    ASSERT_EQ(hookErrors.size(), 1);
    EXPECT_TRUE(hookErrors[0].contains(QStringLiteral("no SSH connection"))) << hookErrors[0].toStdString();
    hookErrors.clear();

    model->reConnect(*this);
    ASSERT_TRUE(connects());
    ASSERT_TRUE(waitFor([&] { return model->currentDirectory.value() != QStringLiteral("/"); }));
    model->currentDirectory.set(in("a"));
    EXPECT_EQ(enter(QStringLiteral("cd ~")), home);
    EXPECT_EQ(enter(QStringLiteral("cd b")), home);
    EXPECT_EQ(enter("cd " + in("a/b")), in("a/b"));
}
