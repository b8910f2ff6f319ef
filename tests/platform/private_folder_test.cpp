/*
 * Checks that PrivateFolder makes folders for the owner alone and refuses entries that someone
 * else may have made or can write to. The folders lie under XDG_RUNTIME_DIR: a top folder and,
 * inside it, one named by the caller. Refusal is tried on both levels by putting an unsuitable
 * entry in place before ensure runs. Modes are read with lstat, so a link is seen as a link and
 * not as its target.
 */
#include "platform/private_folder.h"

#include "support/temp_data_folder.h"
#include "support/test_account.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mask keeps the set-id and sticky bits along with the usual nine, and drops the file type. A
// path that cannot be read gives 0, a value that no check here expects.
mode_t modeOf(const QString &path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class PrivateFolderTest : public ::testing::Test
{
protected:
    QString runtime() const { return qEnvironmentVariable("XDG_RUNTIME_DIR"); }
    // Has to be the same path that PrivateFolder works out for itself, since the tests plant their
    // unsuitable entries here.
    QString ours() const { return QDir(runtime()).filePath(PrivateFolder::kName); }

    TempDataFolder data;
};

TEST_F(PrivateFolderTest, FoldersAreMadeForTheOwnerAlone)
{
    const Result<QString> edit = PrivateFolder::ensure("edit");
    ASSERT_TRUE(edit.ok()) << edit.error().toStdString();
    EXPECT_EQ(edit.value(), QDir(ours()).filePath("edit"));
    // Both levels are checked, as a top folder open to others would let them swap the inner one.
    for (const QString &path : {ours(), edit.value()}) {
        struct stat info{};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u) << path.toStdString();
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    const QString copy = QDir(edit.value()).filePath("copy.txt");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A new file gets 0666 less the umask, so 0644 with a umask of 022; this call has to bring it
    // down to 0600.
    PrivateFolder::restrictFile(copy);
    EXPECT_EQ(modeOf(copy), 0600u);

    // One of ours that others may only read is taken and closed up again.
    ASSERT_EQ(::chmod(QFile::encodeName(edit.value()).constData(), 0755), 0);
    // Mode 0755 lets others look but not write, so they cannot have put anything inside. That is
    // why it is repaired, while 0777 in the next test is refused.
    ASSERT_TRUE(PrivateFolder::ensure("edit").ok());
    EXPECT_EQ(modeOf(edit.value()), 0700u);
}

// A folder that another user could have made, or lined with their own files, is never used.
TEST_F(PrivateFolderTest, AFolderMadeBeforeByOthersOrALinkIsRefused)
{
    // The link case points here. Anything found in it later means that ensure went through the
    // link.
    const QString decoy = QDir(data.path()).filePath("decoy");
    ASSERT_TRUE(QDir().mkpath(decoy));
    struct Case
    {
        const char *name;
        // Puts the unsuitable entry at the path, which must be free at that moment.
        std::function<void(const QString &path)> prepare;
        bool needsRoot = false;
    };
    const QList<Case> cases{
        {"link", [&](const QString &path) { ASSERT_EQ(::symlink(QFile::encodeName(decoy).constData(), QFile::encodeName(path).constData()), 0); }},
        {"others-write", [](const QString &path) {
             ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
             // The umask cuts the mode given to mkdir: 0777 with 022 would end as 0755, which is
             // accepted. chmod is not cut.
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
         }},
        {"a-file", [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"foreign", [](const QString &path) {
             ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
             const passwd *nobody = ::getpwnam("nobody");
             ASSERT_NE(nobody, nullptr);
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !TestAccount::runningAsRoot()) {
            std::printf("%s skipped: giving a folder to another user needs root\n", c.name);
            continue;
        }
        // remove takes away a file or a link, removeRecursively a real folder. The link has to go
        // first, or the second call could empty the decoy behind it.
        QFile::remove(ours());
        QDir(ours()).removeRecursively();
        // The top folder and the one inside it are checked alike.
        for (const bool top : {true, false}) {
            if (!top) {
                QFile::remove(ours());
                QDir(ours()).removeRecursively();
                // Asking for a different name leaves a good top folder without "edit" in it, so
                // only the inner entry can cause the refusal.
                ASSERT_TRUE(PrivateFolder::ensure("other").ok());
            }
            const QString target = top ? ours() : QDir(ours()).filePath("edit");
            c.prepare(target);
            const Result<QString> made = PrivateFolder::ensure("edit");
            EXPECT_FALSE(made.ok()) << (top ? "top " : "inner ") << made.value().toStdString();
            // The error has to name the entry at fault, which is the top folder in the first round
            // and not the folder asked for.
            EXPECT_TRUE(made.error().contains(target)) << made.error().toStdString();
            EXPECT_TRUE(QDir(decoy).isEmpty()) << "nothing is made through the link";
            ::chmod(QFile::encodeName(target).constData(), 0700);
            QFile::remove(target);
            QDir(target).removeRecursively();
        }
    }
}

} // namespace
