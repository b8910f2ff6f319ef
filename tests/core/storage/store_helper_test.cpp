/*
 * Checks which folder the store uses and that the shown version survives a restart. A helper is
 * built on an engine, initStore settles the folder, and the first opening creates it on disk.
 * Reads, writes and box openings report through callbacks, which waitFor turns into plain results.
 * The engine has to be closed before another one takes over its folder.
 */
#include "core/storage/store_helper.h"
#include "support/console_capture.h"
#include "support/temp_data_folder.h"
#include "store_engine_fixture.h"

#include <QFile>
#include <QStandardPaths>

using namespace store_engine_test;
using StoreHelperTest = EngineFixture;

namespace {

using Version = Result<std::optional<QString>>;

// Three outcomes stay apart: a failed result, an empty optional when nothing is stored, and a
// filled one.
Version shownVersion(StoreHelper &helper)
{
    return waitFor<Version>([&](auto done) { helper.get(done); });
}

} // namespace

TEST_F(StoreHelperTest, DataFolderFollowsTheDriveOfTheWorkingFolder)
{
    const QString documents = QStringLiteral("E:\\Users\\me\\Documents");
    struct Case
    {
        QString working;
        QString base;
    };
    // Working folders on C:, with either slash, give way to the Documents folder; the others are
    // kept. The lower-case c: row shows that the match is case-sensitive.
    const std::vector<Case> cases = {
        {"C:\\Program Files\\Ovrant", documents},
        {"C:\\a\\b\\c\\d\\e", documents},
        {"C:/Users/me", documents},
        {"D:\\tools", "D:\\tools"},
        {"c:\\tools", "c:\\tools"},
        {"/home/me/work", "/home/me/work"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.working.toStdString());
        StoreEngine engine;
        StoreHelper helper(engine, c.working, documents);
        ConsoleCapture console;
        ASSERT_TRUE(helper.initStore());
        // The console line shows the base folder, without the subfolder that the engine's path
        // ends in.
        EXPECT_EQ(console.lines(), QStringList{QStringLiteral("持久化文件目录: ") + c.base});
        EXPECT_EQ(engine.folder(), c.base + QStringLiteral("/Ovrant"));
    }

    StoreEngine engine;
    // A working folder on C: needs the Documents folder, so an empty one makes initStore fail.
    EXPECT_FALSE(StoreHelper(engine, "C:\\work", QString()).initStore()) << "no Documents folder";
}

TEST_F(StoreHelperTest, AFixedDataFolderIsTakenWholeWhateverTheWorkingFolder)
{
    for (const QString working : {QStringLiteral("C:\\work"), QStringLiteral("/home/me/work")}) {
        StoreEngine engine;
        // The fourth argument overrides both other folders, and no subfolder is appended to it.
        StoreHelper helper(engine, working, QStringLiteral("E:\\Documents"), folder());
        ConsoleCapture console;
        ASSERT_TRUE(helper.initStore());
        EXPECT_EQ(engine.folder(), folder());
        EXPECT_EQ(console.lines(), QStringList{QStringLiteral("持久化文件目录: ") + folder()});
    }
}

#ifdef Q_OS_LINUX
TEST_F(StoreHelperTest, OnLinuxTheDataFolderIsPerUserUnlessTheEnvironmentNamesOne)
{
    // Has to come first: the per-user path checked below must lie inside this temporary home.
    TempDataFolder user;
    const QByteArray previous = qgetenv(StoreHelper::kDataFolderVariable.data());
    qunsetenv(StoreHelper::kDataFolderVariable.data());
    const QString perUser = StoreHelper::fixedDataFolder();
    EXPECT_EQ(perUser, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ovrant"));
    EXPECT_TRUE(perUser.startsWith(user.path() + QStringLiteral("/home/"))) << perUser.toStdString();
    qputenv(StoreHelper::kDataFolderVariable.data(), QByteArrayLiteral("/srv/ovrant-data"));
    EXPECT_EQ(StoreHelper::fixedDataFolder(), QStringLiteral("/srv/ovrant-data"));
    // Null means the variable was unset, which is not the same as empty. The checks above are
    // EXPECTs, since the early return of a failed ASSERT would skip this step and leave the change
    // to later tests.
    if (previous.isNull())
        qunsetenv(StoreHelper::kDataFolderVariable.data());
    else
        qputenv(StoreHelper::kDataFolderVariable.data(), previous);
}
#endif

TEST_F(StoreHelperTest, KeepsTheDismissedWhatsNewVersion)
{
    auto engine = std::make_unique<StoreEngine>();
    StoreHelper helper(*engine, folder(), QString());
    ASSERT_TRUE(helper.initStore());
    EXPECT_FALSE(QFile::exists(path("Ovrant"))) << "the data folder waits for the first opening";

    Version fresh = shownVersion(helper);
    ASSERT_TRUE(fresh) << fresh.error().toStdString();
    EXPECT_FALSE(fresh.value());
    ASSERT_TRUE(waitFor<Status>([&](auto done) { helper.put(done); }));
    EXPECT_EQ(shownVersion(helper).value(), QStringLiteral("2.1.1"));

    auto first = waitFor<Result<StoreBox *>>([&](auto done) { helper.openBox("hosts", typeid(QString), done); });
    // Opening the same box again must give the same object.
    auto second = waitFor<Result<StoreBox *>>([&](auto done) { helper.openBox("hosts", typeid(QString), done); });
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.value(), second.value());
    // Closed before the second engine opens the same folder, so the version read below comes from
    // disk.
    close(*engine);

    StoreEngine next;
    StoreHelper restarted(next, folder(), QString());
    ASSERT_TRUE(restarted.initStore());
    EXPECT_EQ(shownVersion(restarted).value(), QStringLiteral("2.1.1"));
    EXPECT_TRUE(QFile::exists(path("Ovrant/settings.kvs")));
}
