/*
 * Tests the logic behind the terminal tabs against a real SSH server started for each test. Tabs
 * live in two maps, one for the main and one for the split pane, each with its own active key,
 * while one shared counter covers the open tabs of both. Creating, duplicating or splitting a tab
 * returns before its connection is up, so tests wait for the shell where they need it and call
 * settle() where queued work must finish first. The later tests cover the side panel, the menu
 * width and the font settings, which opening a tab or a direct call changes.
 */
#include "../../core/session/session_fixture.h"

#include "core/common/error_hook.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/config_item.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "support/event_counter.h"
#include "support/sshd_fixture.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/open_term_count.h"
#include "view/desktop/term/term_logic.h"

#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Used where nothing is expected to happen, so these waits run their full length each time the
// test passes.
constexpr int kShortWaitMs = 1500;

} // namespace

class TermLogicTest : public SessionFixture
{
protected:
    // The server has to run before storeHost() can describe it, and the host has to exist before a
    // test opens a tab. The callback given to TermLogic catches copied text in a string, which
    // leaves the system clipboard alone.
    void SetUp() override
    {
        ASSERT_TRUE(sshd.start().ok());
        host = storeHost(sshd, QStringLiteral("h1"));
        logic = &Locator::put<TermLogic>([this](const QString &text) { clipboard = text; });
        settle();
    }

    // The sessions end before the server does, so none reports a dropped connection.
    void TearDown() override
    {
        for (TermMap *pane : {&state().mainTerms, &state().splitTerms})
            for (const QString &id : pane->ids())
                logic->closeTerm(id);
        settle();
    }

    TermState &state() { return logic->state; }

    QString open(int pane = TermState::kMainPane) { return logic->createTerm(host, pane)->id; }

    // Returns after the save has reported back, so a tab opened next already finds the new value.
    void storeSetting(const QString &name, StoreValue value)
    {
        auto item = std::make_shared<ConfigItem>();
        item->name = name;
        item->type = QStringLiteral("switch");
        item->value = std::move(value);
        EXPECT_TRUE(wait([&](auto done) { Locator::get<ConfigServiceLogic>().saveConfig(item, done); }).ok());
    }

    // Also waits for the reads a fresh session starts, which would report a close that cuts them off.
    static bool hasShell(const std::shared_ptr<TermModel> &model)
    {
        // A dash and a slash count as not yet read. The login must therefore start in a directory
        // other than the root, or this would wait until it times out.
        return waitFor([&] {
            return model->hasShell && model->status.value() == TermStatus::Connected &&
                   model->monitor.uname.value() != QStringLiteral("-") && model->currentDirectory.value() != QStringLiteral("/");
        });
    }

    int openCount() const { return Locator::get<OpenTermCount>().count.value(); }

    SshdFixture sshd;
    std::shared_ptr<HostModel> host;
    TermLogic *logic = nullptr;
    QString clipboard;
};

TEST_F(TermLogicTest, CreateTermOpensAndConnectsASessionInTheMainPane)
{
    QList<QStringList> heard;
    // Events still queued when the tabs close after the test must not reach this frame.
    QObject listening;
    QObject::connect(logic, &TermLogic::dataWritten, &listening, [&](const QStringList &event) { heard.append(event); });

    std::shared_ptr<TermModel> model = logic->createTerm(host, TermState::kMainPane);

    // The id is a random UUID, with version digit 4 and a variant digit from 8 to b, followed by
    // && and the host name and user name joined by an underscore. The user name is escaped because
    // it may hold characters with a meaning in a pattern.
    const QRegularExpression idForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}&&h1_") +
                                    QRegularExpression::escape(host->username) + QLatin1Char('$'));
    EXPECT_TRUE(idForm.match(model->id).hasMatch()) << model->id.toStdString();
    EXPECT_EQ(state().mainTerms.ids(), QStringList{model->id});
    EXPECT_EQ(state().activeMainKey.value(), model->id);
    ASSERT_TRUE(model->host->lastConnection.has_value());
    // createTerm() stamps the host in the tab at once, but the store is written later, so the
    // stored stamp is compared after settling.
    settle();
    EXPECT_EQ(Locator::get<HostServiceLogic>().getHostById(host->id)->lastConnection, model->host->lastConnection);
    EXPECT_EQ(openCount(), 1);
    ASSERT_TRUE(hasShell(model));
    EXPECT_TRUE(waitFor([&] { return heard.contains(QStringList{}); }));
}

// Output costs an event only where somebody listens: a session's whole output, a command's included, queues
// none while nothing is connected to dataWritten.
TEST_F(TermLogicTest, OutputNobodyListensToQueuesNoEvent)
{
    // Queued signals and queued calls reach an object as MetaCall events, so a filter on logic
    // counts what is queued for it. It goes in before the tab opens and so covers the session's
    // start too.
    EventCounter calls(QEvent::MetaCall);
    logic->installEventFilter(&calls);
    std::shared_ptr<TermModel> model = logic->createTerm(host, TermState::kMainPane);
    ASSERT_TRUE(hasShell(model));
    QByteArray output;
    QObject listening;
    QObject::connect(model->sshClient, &SshConnection::shellOutput, &listening,
                     [&](const QByteArray &chunk) { output += chunk; });
    // The echo of the typed line holds $((6*7)) and not 42, so quiet-42 can come from the finished
    // command alone. The 2000 lines before it are then through as well.
    model->terminal.textInput(QStringLiteral("seq 1 2000; echo quiet-$((6*7))\r"));
    ASSERT_TRUE(waitFor([&] { return output.contains("quiet-42"); }));
    settle();
    EXPECT_EQ(calls.count, 0);
}

TEST_F(TermLogicTest, TabOperationsKeepOrderAndMoveTheActiveTab)
{
    struct Case
    {
        const char *name;
        std::function<void(TermLogic &, const QStringList &ids)> act;
        // Indexes into the three ids opened for the case, in the order the tabs should have
        // afterwards.
        QList<int> tabs;
        // Also an index into the opened ids, not into the tabs that remain. After closing all it
        // is 2 with no tab left, because the active key keeps naming the last tab closed.
        int active;
    };
    const QList<Case> cases{
        {"close the active last tab", [](TermLogic &l, const QStringList &ids) { l.closeTerm(ids[2]); }, {0, 1}, 0},
        {"close the active middle tab",
         [](TermLogic &l, const QStringList &ids) {
             // Opening three tabs leaves the third one active, so the middle one has to be
             // selected first. Closing it then moves to the first tab, not to a neighbour on the
             // right.
             l.state.activeMainKey.set(ids[1]);
             l.closeTerm(ids[1]);
         },
         {0, 2}, 0},
        {"close an inactive tab", [](TermLogic &l, const QStringList &ids) { l.closeTerm(ids[0]); }, {1, 2}, 2},
        {"close the others", [](TermLogic &l, const QStringList &ids) { l.closeOtherTerms(ids[1]); }, {1}, 1},
        {"close all", [](TermLogic &l, const QStringList &ids) { for (const QString &id : ids) l.closeTerm(id); },
         {}, 2},
        {"next after the last", [](TermLogic &l, const QStringList &) { l.switchToNextTerm(); }, {0, 1, 2}, 0},
        {"previous before the first",
         [](TermLogic &l, const QStringList &ids) {
             l.state.activeMainKey.set(ids[0]);
             l.switchToPreviousTerm();
         },
         {0, 1, 2}, 2},
        {"unknown id", [](TermLogic &l, const QStringList &) { l.closeTerm(QStringLiteral("nope")); }, {0, 1, 2}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Braces evaluate their elements from left to right, so ids[0] is the tab opened first.
        const QStringList ids{open(), open(), open()};
        // A tab in the other pane, which no operation on the main pane may close. It is the extra
        // one in the count below.
        const QString kept = open(TermState::kSplitPane);
        c.act(*logic, ids);
        QStringList tabs;
        for (int index : c.tabs)
            tabs << ids[index];
        EXPECT_EQ(state().mainTerms.ids(), tabs);
        EXPECT_EQ(state().activeMainKey.value(), ids[c.active]);
        EXPECT_EQ(state().splitTerms.ids(), QStringList{kept});
        EXPECT_EQ(openCount(), tabs.size() + 1);
        // Closes what the case left open, so the next one starts with empty panes; the zero count
        // also shows that no close was missed or counted twice.
        logic->closeTerm(kept);
        for (const QString &id : tabs)
            logic->closeTerm(id);
        EXPECT_EQ(openCount(), 0);
    }
}

TEST_F(TermLogicTest, SplitAndDuplicateOpenIndependentConnectionsToTheSameHost)
{
    std::shared_ptr<TermModel> first = logic->createTerm(host, TermState::kMainPane);
    ASSERT_TRUE(hasShell(first));

    // The duplicate goes to the end of the main pane and becomes its active tab.
    logic->copyTerm(first->id);
    ASSERT_EQ(state().mainTerms.size(), 2);
    std::shared_ptr<TermModel> copy = state().mainTerms.find(state().mainTerms.ids().last());
    EXPECT_EQ(state().activeMainKey.value(), copy->id);

    logic->splitTerm(first->id);
    ASSERT_EQ(state().splitTerms.size(), 1);
    std::shared_ptr<TermModel> split = state().splitTerms.find(state().activeSplitKey.value());
    // Splitting also folds the menu away, here without any setting having been stored.
    EXPECT_EQ(Locator::get<IndexLogic>().state().menuWidth.value(), 0);
    EXPECT_EQ(state().mainTerms.ids().first(), first->id);
    EXPECT_EQ(openCount(), 3);

    for (const std::shared_ptr<TermModel> &other : {copy, split}) {
        ASSERT_TRUE(other);
        EXPECT_NE(other->id, first->id);
        EXPECT_NE(&other->terminal, &first->terminal);
        EXPECT_EQ(other->host->id, first->host->id);
        // The clients are compared after the shell is up, since a session that has not connected
        // may have none yet.
        ASSERT_TRUE(hasShell(other));
        EXPECT_NE(other->sshClient, first->sshClient);
    }
    // Ending one duplicate must not disturb the others; the split tab still runs a command, which
    // it could not do over a shared connection that had been closed.
    logic->closeTerm(copy->id);
    EXPECT_TRUE(typeAndSee(*split, QStringLiteral("echo still-$((20+1))\r"), QStringLiteral("still-21")));

    logic->copyIp(first->id);
    EXPECT_EQ(clipboard, host->ipAddress);
    logic->copyIp(QStringLiteral("nope"));
    logic->splitTerm(QStringLiteral("nope"));
    // An unknown id opens nothing: of the three tabs the duplicate was closed, which leaves the
    // first and the split one.
    EXPECT_EQ(openCount(), 2);
}

// A tab keeps the host as it was when the tab opened; a duplicate of it must not store that copy.
TEST_F(TermLogicTest, DuplicatingStampsTheStoredHostAndLeavesADeletedOneDeleted)
{
    HostServiceLogic &hosts = Locator::get<HostServiceLogic>();
    const QString tab = open();
    settle();
    // The edit is made on a copy, so the stored host changes through updateHost() and not behind
    // its back.
    auto edited = std::make_shared<HostModel>(*hosts.getHostById(host->id));
    edited->remark = QStringLiteral("edited");
    edited->groupId = QStringLiteral("g-2");
    ASSERT_TRUE(wait([&](auto done) { hosts.updateHost(edited, done); }).ok());
    const std::optional<QDateTime> before = hosts.getHostById(host->id)->lastConnection;

    logic->copyTerm(tab);
    settle();
    const HostServiceLogic::Ptr stored = hosts.getHostById(host->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->remark, QStringLiteral("edited"));
    EXPECT_EQ(stored->groupId, QStringLiteral("g-2"));
    // The comparison is strict, so duplicating has to write a newer stamp; an unchanged one would
    // fail.
    EXPECT_GT(stored->lastConnection, before);
    // The new tab takes the host from the store and not from the tab it was duplicated from, which
    // still has the old remark.
    EXPECT_EQ(state().mainTerms.find(state().activeMainKey.value())->host->remark, QStringLiteral("edited"));

    ASSERT_TRUE(wait([&](auto done) { hosts.deleteHost(host->id, done); }).ok());
    logic->copyTerm(tab);
    logic->splitTerm(tab);
    settle();
    EXPECT_FALSE(hosts.getHostById(host->id));
    EXPECT_TRUE(hosts.fetchHostByGroupIdAndKeyword({}, {}).value().isEmpty());
    // Both calls still open a tab from the host the old tab holds: the original and two duplicates
    // make three in the main pane, and the split one stands alone. Neither puts the deleted host
    // back.
    EXPECT_EQ(state().mainTerms.size(), 3);
    EXPECT_EQ(state().splitTerms.size(), 1);
}

// The settings are loaded by now, so the attempt starts within createTerm.
TEST_F(TermLogicTest, ClosingWhileConnectingAbandonsTheConnection)
{
    std::shared_ptr<TermModel> connecting = logic->createTerm(host, TermState::kMainPane);
    ASSERT_EQ(connecting->status.value(), TermStatus::Connecting);
    logic->closeTerm(connecting->id);
    // The wait has to run out, as no shell may appear after the close. The test's own pointer
    // keeps the model readable once the tab is gone.
    EXPECT_FALSE(waitFor([&] { return connecting->hasShell; }, kShortWaitMs));
    EXPECT_EQ(connecting->sshClient, nullptr);
    EXPECT_EQ(openCount(), 0);
}

TEST_F(TermLogicTest, ClosingRightAfterTheShellOpensReportsNoError)
{
    QStringList reported;
    ErrorHook::setHandler([&](const QString &error) { reported.append(error); });
    std::shared_ptr<TermModel> model = logic->createTerm(host, TermState::kMainPane);
    // The zero timer closes the tab after the handlers of this status change have returned, not
    // from inside the notification, and that is still about as early as a user could manage.
    QObject::connect(&model->status, &ObservableBase::changed, logic, [&] {
        if (model->status.value() == TermStatus::Connected)
            QTimer::singleShot(0, logic, [&] { logic->closeTerm(model->id); });
    });
    ASSERT_TRUE(waitFor([&] { return openCount() == 0; }));
    // The condition is never met, so this just turns the event loop for the full time and gives
    // late errors a chance to be reported.
    waitFor([] { return false; }, kShortWaitMs);
    ErrorHook::setHandler({});
    EXPECT_EQ(reported, QStringList{});
}

TEST_F(TermLogicTest, StoringTheSessionAgainLeavesItsStatusToTheConnection)
{
    for (int pane : {TermState::kMainPane, TermState::kSplitPane}) {
        SCOPED_TRACE(pane);
        std::shared_ptr<TermModel> model = logic->createTerm(host, pane);
        EXPECT_EQ(model->status.value(), TermStatus::Connecting);
        // Recording begins after createTerm() has set Connecting, so the connection should add
        // exactly one entry. A step that set the status back would show up as further ones.
        QList<TermStatus> statuses;
        QObject::connect(&model->status, &ObservableBase::changed, model.get(),
                         [&] { statuses.append(model->status.value()); });
        ASSERT_TRUE(hasShell(model));
        EXPECT_EQ(statuses, QList<TermStatus>{TermStatus::Connected});
    }
}

TEST_F(TermLogicTest, OpeningWithAnEmptySplitPaneAppliesThePanelAndMenuSettings)
{
    struct Case
    {
        const char *name;
        // No value means nothing is stored for this case, so what an earlier case stored still
        // holds. The third case thus runs with auto open off from the second, which is why its
        // panel stays at 0.
        std::optional<bool> autoOpen;
        std::optional<bool> autoCloseMenu;
        // The target width is 480 in each case, so the first one shows that opening a tab uses
        // kPanelWidth and neither the target nor the 123 from before.
        double widthBefore;
        double widthAfter;
        double menuAfter;
    };
    const double menu = IndexState::kMenuWidth;
    const QList<Case> cases{
        {"the stored defaults open the panel at the fixed width", std::nullopt, std::nullopt, 123, TermState::kPanelWidth, menu},
        {"auto open off closes an open panel", false, std::nullopt, 480, 0, menu},
        {"auto close collapses the menu", std::nullopt, true, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.autoOpen)
            storeSetting(QStringLiteral("term_auto_open_panel"), *c.autoOpen);
        if (c.autoCloseMenu)
            storeSetting(QStringLiteral("term_auto_close_menu"), *c.autoCloseMenu);
        Locator::get<IndexLogic>().state().menuWidth.set(menu);
        state().panelTargetWidth.set(480);
        state().panelWidth.set(c.widthBefore);
        std::shared_ptr<TermModel> model = logic->createTerm(host, TermState::kMainPane);
        ASSERT_TRUE(waitFor([&] { return model->status.value() != TermStatus::Connected || model->hasShell; }));
        EXPECT_EQ(state().panelWidth.value(), c.widthAfter);
        EXPECT_EQ(Locator::get<IndexLogic>().state().menuWidth.value(), c.menuAfter);

        // An arbitrary width that has to survive: opening a tab in the split pane leaves the panel
        // as it is.
        state().panelWidth.set(77);
        const QString split = open(TermState::kSplitPane);
        settle();
        EXPECT_EQ(state().panelWidth.value(), 77);
        // The split pane has to be empty again before the next case opens its main tab.
        logic->closeTerm(split);
        logic->closeTerm(model->id);
    }
}

TEST_F(TermLogicTest, OpenRightMovesThePanelBetweenClosedAndOpen)
{
    struct Case
    {
        const char *name;
        PanelView viewBefore;
        double widthBefore;
        PanelView pressed;
        // Read as soon as openRight() returns, while widthAfter is read when the animation is
        // over. They differ when another view is pressed on an open panel: 420 drops to 0 first,
        // then the panel comes back at 420 with the new view.
        double widthAtOnce;
        PanelView viewAfter;
        double widthAfter;
    };
    const double target = 420;
    constexpr PanelView kMonitor = PanelView::Monitor;
    constexpr PanelView kSftp = PanelView::Sftp;
    const QList<Case> cases{
        {"same view open closes", kMonitor, target, kMonitor, 0, kMonitor, 0},
        {"same view closed opens", kMonitor, 0, kMonitor, target, kMonitor, target},
        {"same view at another width takes the target", kMonitor, TermState::kPanelWidth, kMonitor, target, kMonitor,
         target},
        {"other view closed opens on it", kMonitor, 0, kSftp, target, kSftp, target},
        {"other view open closes and reopens on it", kMonitor, target, kSftp, 0, kSftp, target},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state().panelTargetWidth.set(target);
        state().panelView.set(c.viewBefore);
        state().panelWidth.set(c.widthBefore);
        logic->openRight(c.pressed);
        // The flag is already up when the call returns, so waiting for it to drop cannot end
        // before the animation has begun.
        EXPECT_TRUE(state().panelAnimating.value());
        EXPECT_EQ(state().panelWidth.value(), c.widthAtOnce);
        ASSERT_TRUE(waitFor([&] { return !state().panelAnimating.value(); }));
        settle();
        EXPECT_EQ(state().panelView.value(), c.viewAfter);
        EXPECT_EQ(state().panelWidth.value(), c.widthAfter);
    }
}

TEST_F(TermLogicTest, FontSizeNeverGoesBelowSixAndTheFamilySettingIsRead)
{
    // Six itself is kept, while 5.5 and -3 are both raised to it.
    const QList<std::pair<double, double>> sizes{{20, 20}, {6, 6}, {5.5, 6}, {-3, 6}};
    for (const auto &[asked, kept] : sizes) {
        logic->setFontSize(asked);
        EXPECT_EQ(state().fontSize.value(), kept) << asked;
    }

    const QList<std::pair<QString, QString>> families{{QStringLiteral("默认"), QString()},
                                                      {QStringLiteral("Fira Mono"), QStringLiteral("Fira Mono")}};
    for (const auto &[stored, family] : families) {
        // Without this the first pass could succeed on a family that was empty all along; now an
        // empty result proves that the load wrote it.
        state().fontFamily.set(QStringLiteral("before"));
        storeSetting(QStringLiteral("font_family_term"), stored);
        logic->loadFontFamilyTerm();
        EXPECT_EQ(state().fontFamily.value(), family);
    }
    EXPECT_GT(state().keyBindings.size(), 0);
}
