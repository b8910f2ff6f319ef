/*
 * Checks that a collection opened by one process is refused to others, with its files left alone,
 * until that process ends. The test program starts copies of itself that take the holder role, try
 * to open the collection and report a line, while the parent tries the same collection through its
 * own engine.
 */
#include "store_engine_child_process.h"
#include "store_engine_fixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

using namespace store_engine_test;
using StoreEngineLock = EngineFixture;

namespace {

const char *const holderRole = "holder";
const QString opened = QStringLiteral("open");

// The child's part: a running copy of the program that opens "hosts" and keeps it open.
void holdCollection(const QString &folder)
{
    StoreEngine engine;
    engine.init(folder);
    Result<StoreBox *> box = waitFor<Result<StoreBox *>>([&](auto done) { engine.open("hosts", typeid(QString), done); });
    if (!box)
        return ChildProcess::say(QStringLiteral("refused ") + box.error());
    // Reported only after the put has finished, so "a" is already stored when the parent reads the
    // data file.
    if (waitFor<Status>([&](auto done) { box.value()->put("a", "1", done); }))
        ChildProcess::say(opened);
    // Bounds the child's life, so it ends by itself if nobody kills it.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired())
        QThread::msleep(20);
}

} // namespace

TEST_F(StoreEngineLock, SecondCopyNeitherOpensNorTouchesTheFilesOfTheFirst)
{
    // A non-empty argument marks this run as the child, which plays its role and returns before
    // the parent's steps.
    const QString childFolder = ChildProcess::argumentFor(holderRole);
    if (!childFolder.isEmpty())
        return holdCollection(childFolder);

    ChildProcess holder(holderRole, folder());
    ASSERT_TRUE(holder.waitForLines(1));
    ASSERT_EQ(holder.lines().first(), opened);
    // As if the holder were in the middle of a compaction.
    writeFile("hosts.kvsc", frame("b", "2"));
    const QByteArray data = bytes("hosts.kvs");

    auto engine = makeEngine();
    // The different case must still meet the lock taken for "hosts".
    Result<StoreBox *> refused = open(*engine, "Hosts");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("\"hosts\"")) << refused.error().toStdString();
    EXPECT_EQ(bytes("hosts.kvs"), data);
    EXPECT_TRUE(QFile::exists(path("hosts.kvsc")));
    EXPECT_TRUE(QFile::exists(path("hosts.lock")));

    ChildProcess third(holderRole, folder());
    ASSERT_TRUE(third.waitForLines(1));
    EXPECT_TRUE(third.lines().first().startsWith("refused"));

    // The holder gets no chance to close its engine, so this shows that the lock ends with the
    // process. The next opening finds a data file and drops the planted compaction file.
    holder.kill();
    StoreBox &box = EngineFixture::box(*engine, "hosts");
    EXPECT_EQ(box.get("a"), StoreValue("1"));
    EXPECT_FALSE(QFile::exists(path("hosts.kvsc")));
}
