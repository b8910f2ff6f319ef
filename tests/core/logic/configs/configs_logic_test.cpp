/*
 * Drives the settings controller from the outside and judges it by the observables, the store, the
 * toasts and the requests the servers received. The first tests cover the background picture, its
 * transparency and the lists fetched after the start. The rest follow the update check: the
 * version answer is read, the installer is asked for with HEAD and then GET, its signature is
 * verified, and the outcome is an offer, a toast or silence. Much of this is asynchronous, so a
 * test waits for a visible effect first and then calls settle() so that anything surplus has
 * arrived before it counts.
 */
#include "core/logic/configs/configs_logic_fixture.h"

#include "core/common/locator.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/config/config_key.h"
#include "core/logic/config/config_service_logic.h"
#include "platform/platform_opener.h"
#include "support/plain_http_server.h"
#include "support/recording_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QThreadPool>

namespace {

using ConfigsLogicTest = ConfigsLogicFixture;

const QString kImage = QStringLiteral("background_image");
const QString kOpacity = QStringLiteral("background_opa");

// Answers the same for every file; stands in for Windows' check, which Linux lacks.
class FixedVerifier : public SignatureVerifier
{
public:
    explicit FixedVerifier(Verdict verdict, int *calls = nullptr) : m_verdict(verdict), m_calls(calls) {}
    Outcome verify(const QString &) const override
    {
        if (m_calls)
            ++*m_calls;
        // Any verdict other than Valid comes with a reason, as a refused file would have.
        return {m_verdict, m_verdict == Verdict::Valid ? QString() : QStringLiteral("not signed by us")};
    }

private:
    Verdict m_verdict;
    int *m_calls;
};

// Lets the download tests get past the signature check, so that their outcome depends on the
// transfer.
std::unique_ptr<SignatureVerifier> valid()
{
    return std::make_unique<FixedVerifier>(SignatureVerifier::Verdict::Valid);
}

} // namespace

TEST_F(ConfigsLogicTest, APictureRaisesOnlyAZeroTransparencyAndClearingResetsIt)
{
    ConfigsLogic &logic = startLogic();
    // The rows run on one controller. A picture lifts 0 to 80 so that it can be seen, but a
    // transparency already chosen, such as 40, stays as it is.
    const struct
    {
        int before;
        const char *picture; // null: clear
        int after;
    } cases[] = {
        {0, "/pictures/sea.png", 80},
        {40, "/pictures/sea.png", 40},
        {40, nullptr, 0},
        {0, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "clear");
        logic.setBackGroundOpa(c.before);
        if (c.picture) {
            logic.setBackGroundImage(QString::fromUtf8(c.picture));
        } else {
            // Clearing takes two calls, an empty picture and then transparency 0, and the expected
            // 0 is read after both.
            logic.setBackGroundImage(QString());
            logic.setBackGroundOpa(0);
        }
        const QString picture = c.picture ? QString::fromUtf8(c.picture) : QString();
        EXPECT_EQ(backGroundImg.value(), picture);
        EXPECT_EQ(backGroundOpa.value(), c.after);
        // The observable changes at once but the store follows on a timer, so the stored value has
        // to be polled. The picture is compared after that wait.
        ASSERT_TRUE(waitUntil([&] { return stored(kOpacity) == StoreValue(qint64(c.after)); }));
        EXPECT_EQ(stored(kImage), StoreValue(picture));
    }
    // Fully transparent pages show all of the picture.
    logic.setBackGroundOpa(100);
    // The top byte of the colour is its alpha, so a shift by 24 that leaves 0 means fully
    // transparent.
    EXPECT_EQ(colors.darkBackground.value() >> 24, 0u);
    EXPECT_EQ(colors.lightBackground.value() >> 24, 0u);
}

TEST_F(ConfigsLogicTest, SliderMovesReachTheStoreCoalescedWithTheLastValue)
{
    ConfigsLogic &logic = startLogic();
    ConfigServiceLogic &configs = Locator::get<ConfigServiceLogic>();
    int stores = 0;
    // Counts changes of the stored setting rather than of the page's observable, which moves with
    // the slider.
    QObject::connect(&configs.state.values.observe(config_key::backgroundOpa), &ObservableBase::changed, [&stores] { ++stores; });
    // The first burst ends at 60 and the second at 61. A second one is needed to show that the
    // timer can be started again after it has fired.
    for (int burst = 0; burst < 2; ++burst) {
        // A drag's sixty moves arrive before the store's timer can run.
        for (int percent = 1; percent <= 60; ++percent)
            logic.setBackGroundOpa(percent + burst);
        EXPECT_EQ(backGroundOpa.value(), 60 + burst) << "the page follows every move";
        ASSERT_TRUE(waitUntil([&] { return configs.state.values.get(config_key::backgroundOpa) == 60 + burst; }, 5000));
        // Gives a surplus write the chance to arrive before the count is compared.
        settle();
        EXPECT_EQ(stores, burst + 1);
    }
    EXPECT_EQ(stored(kOpacity), StoreValue(qint64(61)));
}

TEST_F(ConfigsLogicTest, ListsComeOnceAfterTheStartAndAFailedOneStays)
{
    ConfigsLogic &logic = startLogic();
    // Nothing here asks for the lists: the controller fetches them by itself some time after the
    // start, hence the longer limit.
    ASSERT_TRUE(waitUntil([&] { return logic.state.friends.size() == 2 && logic.state.qrCodes.size() == 2; }, 15000));
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/friends")).size(), 1);
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/groups_qrcode")).size(), 1);
    EXPECT_EQ(logic.state.friends.at(0).name, QStringLiteral("alpha"));
    EXPECT_EQ(logic.state.qrCodes.at(1).name, QStringLiteral("微信群"));

    // Two ways to fail: the first route answers with an error status, the second with success but
    // an object where a list is expected. Both must leave the earlier entries alone.
    fake.route("GET", "/friends", [](const auto &) { return FakeOnlineReply::status(500); });
    fake.route("GET", "/groups_qrcode", [](const auto &) { return FakeOnlineReply::ok(QJsonObject{{"not", "a list"}}); });
    logic.getFriendsLogo();
    logic.getQRCodes();
    // Waits for the second request, because the lists themselves are expected not to change and so
    // cannot signal the end.
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo(QStringLiteral("/groups_qrcode")).size() == 2; }));
    settle();
    EXPECT_EQ(logic.state.friends.size(), 2);
    EXPECT_EQ(logic.state.qrCodes.size(), 2);
}

TEST_F(ConfigsLogicTest, TheUpdateCheckOffersOnlyANewerVersionThatIsNotSkipped)
{
    const QByteArray installer = QByteArray("MZ installer bytes ") + QByteArray(200000, 'x');
    // The two installers differ in their last bytes, so the comparison of contents further down
    // would notice the wrong one being delivered.
    fake.content().installers.insert(QStringLiteral("Ovrant-20.exe"), installer);
    fake.content().installers.insert(QStringLiteral("Ovrant-21.exe"), installer + "21");
    ConfigsLogic &logic = startLogic(valid());
    ActiveStatusServiceLogic &status = Locator::get<ActiveStatusServiceLogic>();
    const QString upToDate = QStringLiteral("检查更新成功/当前已是最新版本");
    const QString failed = QStringLiteral("检查更新失败/因网络原因下载新版本失败，请稍后重试");
    const auto url = [this](const char *name) { return fake.baseUrl().toString() + QStringLiteral("/installers/") + name; };
    // Version 19 counts as current and 20 as newer. A skip applies to that one number, so 21 is
    // offered after 20 was skipped. A missing file is discovered before a GET is sent, which is
    // why that row has a toast and no downloads. A version given as text or as 23.5 ends in
    // silence even for a manual check.
    const struct
    {
        const char *name;
        QJsonValue versNum;
        QString downUrl;
        std::optional<int> skip;
        bool manual;
        QString toast;
        int downloads;
        int offers;
    } cases[] = {
        {"19 manual", 19, url("Ovrant-20.exe"), {}, true, upToDate, 0, 0},
        {"19 automatic", 19, url("Ovrant-20.exe"), {}, false, {}, 0, 0},
        {"20", 20, url("Ovrant-20.exe"), {}, false, {}, 1, 1},
        {"20 skipped, manual", 20, url("Ovrant-20.exe"), 20, true, {}, 0, 0},
        {"21 after skipping 20", 21, url("Ovrant-21.exe"), 20, false, {}, 1, 1},
        {"404 manual", 22, url("missing.exe"), 20, true, failed, 0, 0},
        {"versNum as text", QStringLiteral("23"), url("Ovrant-21.exe"), 20, true, {}, 0, 0},
        {"versNum not whole", 23.5, url("Ovrant-21.exe"), 20, true, {}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The skipped version stays stored for later rows, so the rows that need none come first.
        if (c.skip) {
            ASSERT_TRUE(wait([&](auto done) { status.updateSkipVersion(*c.skip, done); }).ok());
        }
        fake.content().version = QJsonObject{{"versNum", c.versNum}, {"downUrl", c.downUrl}, {"note", "修复问题 <b>不是标记</b>"}};
        // The controller and the server serve all rows, so what earlier ones recorded is dropped
        // before the check starts.
        fake.clearRequests();
        toasts.clear();
        offered.clear();
        logic.checkUpdate(c.manual);
        ASSERT_TRUE(waitUntil([&] { return !fake.requestsTo(QStringLiteral("/versions/0")).isEmpty(); }));
        const bool downloads = c.downloads > 0;
        // Rows without a download may end in silence and have nothing to wait for, so they pass
        // here at once and leave the rest to settle().
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty() || !offered.empty() || !downloads; }));
        settle();
        // value(0) gives an empty string for an empty list, which matches the rows that expect no
        // toast.
        EXPECT_EQ(toasts.value(0), c.toast);
        EXPECT_EQ(toasts.size(), c.toast.isEmpty() ? 0 : 1);
        // GET requests are counted separately, since a HEAD goes to the same address.
        int gets = 0;
        for (const FakeOnlineRequest &request : fake.requests())
            gets += request.method == "GET" && request.segments.value(0) == QLatin1String("installers");
        EXPECT_EQ(gets, c.downloads);
        ASSERT_EQ(int(offered.size()), c.offers);
        // Without an offer there is no first element to look at.
        if (!c.offers)
            continue;
        EXPECT_EQ(offered[0].version, c.versNum.toInt());
        EXPECT_EQ(offered[0].note, QStringLiteral("修复问题 <b>不是标记</b>"));
        QFile file(offered[0].path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), fake.content().installers.value(QFileInfo(offered[0].path).fileName()));
        EXPECT_EQ(QFileInfo(offered[0].path).absolutePath(), QFileInfo(logic.installers().folder()).absoluteFilePath());
        // The data arrives under a name with this suffix, and a finished download must leave no
        // such file behind.
        EXPECT_FALSE(QFile::exists(offered[0].path + InstallerDownload::kPartialSuffix));
    }
    ASSERT_FALSE(logic.installers().folder().isEmpty());
    // Masks the read rights of the group and of others, and neither may be set on the folder.
    EXPECT_EQ(QFileInfo(logic.installers().folder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(ConfigsLogicTest, TheAutomaticAndAManualCheckShareOneDownload)
{
    fake.content().installers.insert(QStringLiteral("Ovrant-20.exe"), QByteArray(100000, 'y'));
    fake.content().version = QJsonObject{
        {"versNum", 20}, {"downUrl", fake.baseUrl().toString() + "/installers/Ovrant-20.exe"}, {"note", "n"}};
    ConfigsLogic &logic = startLogic(valid());
    logic.checkUpdate(false);
    // Called before the event loop runs again, so the first check is still under way. Both checks
    // report an offer, but they share the requests and the resulting file.
    logic.checkUpdate(true);
    ASSERT_TRUE(waitUntil([&] { return offered.size() == 2; }));
    settle();
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/installers/Ovrant-20.exe")).size(), 2) << "one HEAD, one GET";
    EXPECT_EQ(offered[0].path, offered[1].path);
}

TEST_F(ConfigsLogicTest, HostileUrlSegmentsStayInsideTheInstallerFolder)
{
    // One pattern matches a single segment after the folder and the other two, because the
    // addresses below come in both shapes.
    for (const char *pattern : {"/installers/*", "/installers/*/*"}) {
        fake.route("GET", pattern, [](const auto &) { return FakeOnlineReply::text("evil", "application/octet-stream"); });
        // HEAD needs a route of its own, as a download begins with it.
        fake.route("HEAD", pattern, [](const auto &) { return FakeOnlineReply::text({}, "application/octet-stream"); });
    }
    ConfigsLogic &logic = startLogic(valid());
    // The escapes stand for a slash, a backslash, a colon and an asterisk. CON and lpt1 are device
    // names on Windows, and the last segment of x/..%2F decodes to a step upwards with no file
    // name.
    for (const char *tail : {"..%2F..%2Fevil.exe", "..%5C..%5Cevil.exe", "x/CON", "x/lpt1.exe", "x/..%2F", "x/a%3A%2A.exe"}) {
        SCOPED_TRACE(tail);
        std::optional<QString> path;
        logic.downloadFile(fake.baseUrl().toString() + "/installers/" + tail, [](const QString &) {}, {},
                           [&path](const QString &done) { path = done; });
        ASSERT_TRUE(waitUntil([&] { return path.has_value(); }));
        // Compares absolute parents, so a name that climbed out of the folder would show up as a
        // different one.
        EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(logic.installers().folder()).absoluteFilePath());
        EXPECT_NE(QFileInfo(*path).fileName(), QStringLiteral(".."));
    }
}

TEST_F(ConfigsLogicTest, OnlyHttpsInstallersAreFetched)
{
    fake.content().installers.insert(QStringLiteral("Ovrant-20.exe"), QByteArray("MZ"));
    fake.content().version = QJsonObject{
        {"versNum", 20}, {"downUrl", fake.baseUrl().toString() + "/installers/Ovrant-20.exe"}, {"note", "n"}};
    // The application's own rules: https only, and the platform's signature check.
    ConfigsLogic &strict = startLogic(nullptr, {QStringLiteral("https")});
    strict.checkUpdate(true);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts[0], QStringLiteral("检查更新失败/因网络原因下载新版本失败，请稍后重试"));
    EXPECT_TRUE(fake.requestsTo(QStringLiteral("/installers/Ovrant-20.exe")).isEmpty());

    // Compared with Valid alone, because the exact verdict for a path like this may differ between
    // platforms.
    EXPECT_NE(SignatureVerifier::forPlatform()->verify(QStringLiteral("/any/file.exe")).verdict,
              SignatureVerifier::Verdict::Valid);
}

TEST_F(ConfigsLogicTest, AnUnverifiedInstallerIsNeitherOfferedNorStarted)
{
    fake.content().installers.insert(QStringLiteral("Ovrant-20.exe"), QByteArray("MZ"));
    fake.content().version = QJsonObject{
        {"versNum", 20}, {"downUrl", fake.baseUrl().toString() + "/installers/Ovrant-20.exe"}, {"note", "n"}};
    // Being unable to verify is treated like a failed check: no offer is made, and the toast names
    // the signature instead of the network.
    ConfigsLogic &logic = startLogic(std::make_unique<FixedVerifier>(SignatureVerifier::Verdict::CannotVerify));
    logic.checkUpdate(true);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts[0], QStringLiteral("检查更新失败/新版本安装包的签名未通过校验，已停止更新"));
    EXPECT_TRUE(offered.empty());

    QStringList started;
    PlatformOpener::replace(std::make_unique<RecordingOpener>(started));
    logic.install(QStringLiteral("/tmp/changed-after-offer.exe"));
    // The check may run on a pool thread. Waiting for the pool and then for the events it posted
    // keeps the list from being empty merely because nothing has run yet.
    QThreadPool::globalInstance()->waitForDone();
    settle();
    // The opener writes to a local list, so it is removed before that list goes out of scope. The
    // expectation after it does not stop the test either way.
    PlatformOpener::replace(nullptr);
    EXPECT_TRUE(started.isEmpty()) << "checked again right before it runs";
}

namespace {

const QString kCheckFailed = QStringLiteral("检查更新失败/因网络原因下载新版本失败，请稍后重试");

// Serves the installers from a separate plain HTTP server, while the version answer still comes
// from the fake service.
class InstallerServerTest : public ConfigsLogicTest
{
protected:
    // A manual check that finds version 20 at `url`; true once it has shown its outcome.
    bool checkFinding(ConfigsLogic &logic, const QUrl &url)
    {
        fake.content().version = QJsonObject{{"versNum", 20}, {"downUrl", url.toString()}, {"note", "n"}};
        toasts.clear();
        offered.clear();
        logic.checkUpdate(true);
        // True means that some outcome was shown, so callers still have to look at the toasts and
        // offers to learn which.
        return waitUntil([this] { return !toasts.isEmpty() || !offered.empty(); });
    }

    PlainHttpServer server;
    const QByteArray installer = QByteArray(300000, 'z');
};

} // namespace

TEST_F(InstallerServerTest, AnHttp11ServerNamingTheLengthOnHeadDeliversTheInstaller)
{
    ASSERT_TRUE(server.isListening());
    server.put(QStringLiteral("Ovrant-20.exe"), installer);
    ConfigsLogic &logic = startLogic(valid());
    ASSERT_TRUE(checkFinding(logic, server.url(QStringLiteral("Ovrant-20.exe"))));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
    // Fatal, because the next line opens the first offer.
    ASSERT_EQ(offered.size(), 1u);
    QFile file(offered[0].path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole content, so a transfer cut short would fail here even though it was
    // offered.
    EXPECT_EQ(file.readAll(), installer);
}

TEST_F(InstallerServerTest, AStalledDownloadFailsAndTheNextCheckDownloadsAgain)
{
    ASSERT_TRUE(server.isListening());
    server.put(QStringLiteral("Ovrant-20.exe"), installer);
    // Half a second replaces the usual stall limit, which brings the failure well within the ten
    // seconds the test waits.
    ConfigsLogic &logic = startLogic(valid(), {QStringLiteral("http")}, 500);
    const QUrl stalling = server.url(QStringLiteral("Ovrant-20.exe"), true);
    // Twice: a stalled download must not be joined by the next check for the same address.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(checkFinding(logic, stalling));
        // The stall is reported like other network failures, and exactly once per round.
        EXPECT_EQ(toasts, QStringList{kCheckFailed});
        EXPECT_TRUE(offered.empty());
        EXPECT_TRUE(QDir(logic.installers().folder()).isEmpty()) << "the partial file is gone";
    }
    // The same file without the stall now succeeds, so the two failures left nothing behind that
    // blocks a later download.
    ASSERT_TRUE(checkFinding(logic, server.url(QStringLiteral("Ovrant-20.exe"))));
    EXPECT_EQ(offered.size(), 1u);
}
