/*
 * Checks a file lock between processes: taking it, failing at once while it is held, and giving it
 * up by release or by destruction. The flock tool acts as the other process, either probing the
 * lock from outside or holding it. The lock file stays in place after release; only the lock on it
 * comes and goes.
 */
#include "platform/file_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {
// util-linux flock(1) as the second process: it takes the same kind of lock we do.
int flockNonBlocking(const QString &path)
{
    // With -n the tool exits with a non-zero code at once if the lock is held; otherwise it runs
    // true and exits with 0. A tool that cannot be started does not give 0 either, so the check
    // for 0 after each release also shows that the tool works.
    return QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
}

class FileLockTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("hosts.lock"));
};

TEST_F(FileLockTest, HoldsOffAnotherProcessUntilReleased)
{
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("left by an earlier run");
    }
    Result<FileLock> acquired = FileLock::acquire(path);
    ASSERT_TRUE(acquired.ok()) << acquired.error().toStdString();
    // Moving the lock out of the result must not let the moved-from shell release it.
    FileLock lock = std::move(acquired).value();
    EXPECT_TRUE(lock.isHeld());
    // Taking the lock emptied the file, so the earlier text is gone.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_NE(flockNonBlocking(path), 0);

    lock.release();
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(flockNonBlocking(path), 0);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FileLockTest, FailsAtOnceWhileAnotherProcessHoldsIt)
{
    // The holder keeps the lock until its input closes, so the test decides when it ends.
    QProcess holder;
    holder.start(QStringLiteral("flock"), {path, QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("echo locked; read line")});
    // The shell prints only after flock has the lock, so having output to read means that the lock
    // is held. Trying acquire earlier would be a race.
    ASSERT_TRUE(holder.waitForReadyRead(5000)) << "flock(1) did not take the lock";

    const Result<FileLock> acquired = FileLock::acquire(path);
    EXPECT_FALSE(acquired.ok());
    EXPECT_TRUE(acquired.error().contains(path)) << acquired.error().toStdString();
    EXPECT_TRUE(acquired.error().contains(qt_error_string(EWOULDBLOCK))) << acquired.error().toStdString();

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(path));
    // The temporary result gives the lock up again at the end of this statement.
    EXPECT_TRUE(FileLock::acquire(path).ok()) << "the lock is free again once its holder ends";
}

TEST_F(FileLockTest, DestructionReleases)
{
    {
        // The result owns the lock, so leaving this block is all that gives it up.
        Result<FileLock> acquired = FileLock::acquire(path);
        ASSERT_TRUE(acquired.ok());
        EXPECT_NE(flockNonBlocking(path), 0);
    }
    EXPECT_EQ(flockNonBlocking(path), 0);
}

TEST_F(FileLockTest, MissingFolderFailsWithReason)
{
    // A missing lock file is created, but a missing folder around it is not.
    const QString missing = folder.filePath(QStringLiteral("absent/hosts.lock"));
    const Result<FileLock> acquired = FileLock::acquire(missing);
    EXPECT_FALSE(acquired.ok());
    EXPECT_TRUE(acquired.error().contains(missing));
    EXPECT_TRUE(acquired.error().contains(qt_error_string(ENOENT))) << acquired.error().toStdString();
}
}
