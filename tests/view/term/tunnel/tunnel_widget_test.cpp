/*
 * Drives the tunnel dialog of a terminal session through its form, buttons and rows, and checks
 * the outcome against the records in ForwardServiceLogic and the toasts raised on the way. A
 * handler installed by the fixture catches the toasts. The first cases use a session that was
 * never connected, where a start fails at once; the live fixture at the end connects to a server,
 * so that listening, stopping and freeing a port really happen. Store work is queued, so a case
 * lets it settle or waits for its result before it reads the stored records.
 */
#include "../../../core/session/session_fixture.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/forward/forward_port.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/forward_model.h"
#include "core/term/terminal_emulator.h"
#include "support/is_ok.h"
#include "view/desktop/hosts/add/choice_chips.h"
#include "view/look/icon_button.h"
#include "view/desktop/term/tunnel/tunnel_row.h"
#include "view/desktop/term/tunnel/tunnel_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// One toast as the handler received it. The handler's fourth argument is not kept, since no case
// looks at it.
struct ShownToast
{
    QString title;
    QString message;
    Toast::Kind kind;
};

// The constants compared here are UTF-8 char strings, some with Chinese text, so they are decoded
// before they meet the QString of a label or toast.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class TunnelWidgetTest : public SessionFixture
{
protected:
    TunnelWidgetTest()
    {
        // The lambda captures this, so it must not stay installed after the fixture is gone; the
        // destructor puts an empty handler in its place.
        Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind kind, int) {
            toasts.append({title, message, kind});
        });
    }
    ~TunnelWidgetTest() override { Toast::setHandler({}); }

    // The session owns its emulator and shares the host. Nothing here connects it, so a tunnel
    // started on it fails with kNotConnected until reConnect() is called, as the live fixture
    // does.
    std::shared_ptr<TermModel> makeSession(std::shared_ptr<HostModel> host)
    {
        return std::make_shared<TermModel>(std::make_unique<TerminalEmulator>(80, 24, 100), std::move(host),
                                           QStringLiteral("tab"), nullptr);
    }

    std::shared_ptr<ForwardModel> saved(const QString &uuid, const QString &hostId, const QString &type,
                                        const QString &name = {})
    {
        auto forward = std::make_shared<ForwardModel>();
        forward->uuid = uuid;
        forward->name = name;
        forward->hostUUID = hostId;
        forward->type = type;
        forward->localIP = QStringLiteral("127.0.0.1");
        forward->localPort = QStringLiteral("8080");
        forward->remoteHost = QStringLiteral("10.0.0.2");
        forward->remotePort = QStringLiteral("80");
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(wait([&](auto done) { Locator::get<ForwardServiceLogic>().addForward(forward, done); }).ok());
        return forward;
    }

    // Replaces the whole content of the field. QLineEdit::setText() emits textChanged but not
    // textEdited, so a form listening to textEdited alone would miss these changes.
    static void type(QLineEdit *field, const QString &typed)
    {
        field->setText(typed);
    }

    // The host is not stored; what ties tunnels to it is its id, which a record carries as
    // hostUUID. The id is the same on each call, so two hosts made in one case would share their
    // tunnels.
    std::shared_ptr<HostModel> offlineHost()
    {
        auto host = std::make_shared<HostModel>();
        host->id = QStringLiteral("offline");
        host->encoding = QStringLiteral("utf-8");
        return host;
    }

    // In the order they were raised. Cases clear the list before an action whose toast they want
    // to see alone, and check that it is not empty before calling last().
    QList<ShownToast> toasts;
};

TEST_F(TunnelWidgetTest, TheFormStartsWithItsDefaultsAndTheSentenceFollowsTypeAndPorts)
{
    const auto session = makeSession(offlineHost());
    TunnelWidget widget(session);
    QStringList texts;
    for (const QLineEdit *field : widget.fields())
        texts << field->text();
    // This order holds for all uses of fields() by index: local address, local port, remote
    // address, remote port, remark. Only the remark starts empty, so the form can be added as it
    // stands.
    EXPECT_EQ(texts, (QStringList{"127.0.0.1", "3307", "127.0.0.1", "3306", ""}));
    EXPECT_EQ(widget.state().selection(), (QList<bool>{true, false}));
    EXPECT_EQ(widget.tipsLine()->text(), QStringLiteral("将本地端口: 3307 上的连接转发至服务器的: 3306 端口"));

    // Chip 1 turns the direction round: connections now arrive at the server's 3306 and go to the
    // local 3307. The fields keep their contents, only the sentence changes.
    widget.typeToggle()->chips().at(1)->click();
    EXPECT_EQ(widget.state().selection(), (QList<bool>{false, true}));
    EXPECT_EQ(widget.tipsLine()->text(), QStringLiteral("将服务器端口: 3306 上的连接转发至本地的: 3307 端口"));
    // Typed while chip 1 is chosen, so the sentence has to be built from the new ports and the
    // current direction together.
    type(widget.fields().at(1), QStringLiteral("5000"));
    type(widget.fields().at(3), QStringLiteral("6000"));
    EXPECT_EQ(widget.tipsLine()->text(), QStringLiteral("将服务器端口: 6000 上的连接转发至本地的: 5000 端口"));
}

// Blanks count as empty and ports are checked: nothing is stored, the toast says why.
TEST_F(TunnelWidgetTest, AddingRefusesIncompleteFieldsAndBadPorts)
{
    const auto session = makeSession(offlineHost());
    TunnelWidget widget(session);
    // Each case spoils one field of the valid default form, so the toast can only be about that
    // field.
    struct Case
    {
        int field;
        QString typed;
        QString title;
        QString message;
    };
    // An incomplete form uses the same text as title and message, while a bad port has a title of
    // its own.
    const QString incomplete = text(TunnelWidgetState::kIncomplete);
    const QString badPort = text(ForwardPort::kBadPort);
    const QString badTitle = text(TunnelLogic::kBadFormTitle);
    // Emptiness is judged before the port rule: a port field holding just a tab is incomplete, not
    // a bad port. 0 and 65536 lie directly outside the accepted range of 1 to 65535.
    const QList<Case> cases{
        {0, QStringLiteral("   "), incomplete, incomplete}, {1, QString(), incomplete, incomplete},
        {2, QStringLiteral(" "), incomplete, incomplete},   {3, QStringLiteral("\t"), incomplete, incomplete},
        {1, QStringLiteral("33a"), badTitle, badPort},      {3, QStringLiteral("65536"), badTitle, badPort},
        {1, QStringLiteral("0"), badTitle, badPort},        {3, QStringLiteral("-1"), badTitle, badPort},
    };
    for (const Case &item : cases) {
        // Put back at the end of the round, so that the next case again has a single wrong field.
        const QString before = widget.fields().at(item.field)->text();
        type(widget.fields().at(item.field), item.typed);
        toasts.clear();
        widget.addButton()->click();
        // Gives queued work time to run before the count, so a second toast or a store that was
        // started after all would show up.
        settle();
        ASSERT_EQ(toasts.size(), 1) << item.typed.toStdString();
        EXPECT_EQ(toasts.first().title, item.title) << item.typed.toStdString();
        EXPECT_EQ(toasts.first().message, item.message) << item.typed.toStdString();
        EXPECT_EQ(toasts.first().kind, Toast::Kind::Warning);
        type(widget.fields().at(item.field), before);
    }
    // Looks at the whole repository and not at one host, so a record stored under a wrong host
    // would be noticed too.
    EXPECT_TRUE(Locator::get<ForwardServiceLogic>().state.forwards.value().isEmpty());
}

// The stored record: addresses and ports trimmed, the remark as typed, the chosen kind, running.
TEST_F(TunnelWidgetTest, AddingStoresTheFormAsARunningRecordOfTheHost)
{
    const auto host = offlineHost();
    const auto session = makeSession(host);
    TunnelWidget widget(session);
    const QStringList typed{" 0.0.0.0 ", " 8022", "db.internal ", "5432 ", " 远程 库 "};
    for (int i = 0; i < typed.size(); ++i)
        type(widget.fields().at(i), typed.at(i));
    widget.typeToggle()->chips().at(1)->click();
    widget.addButton()->click();
    settle();
    const QList<ForwardServiceLogic::Ptr> stored = Locator::get<ForwardServiceLogic>().getForwardsByHostUUID(host->id);
    ASSERT_EQ(stored.size(), 1);
    const ForwardModel &forward = *stored.first();
    EXPECT_FALSE(forward.uuid.isEmpty());
    // Chip 1 is stored as the string "1", the same value that saved() is given for a tunnel
    // listening on the server.
    EXPECT_EQ(forward.type, QStringLiteral("1"));
    EXPECT_EQ(forward.localIP, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(forward.localPort, QStringLiteral("8022"));
    EXPECT_EQ(forward.remoteHost, QStringLiteral("db.internal"));
    EXPECT_EQ(forward.remotePort, QStringLiteral("5432"));
    EXPECT_EQ(forward.name, QStringLiteral(" 远程 库 "));
    // True although the start fails below, so this flag is no proof that a tunnel is listening.
    EXPECT_TRUE(forward.isRunning);
    // Without a connection the start fails, and the toast says so rather than that it started.
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().kind, Toast::Kind::Error);
    EXPECT_EQ(toasts.last().message, QStringLiteral("[ 远程 库 ]:") + text(TermForwards::kNotConnected));
    ASSERT_EQ(widget.rows().size(), 1);
    // The text begins with the row's place in the list, counted from 1, and names the listening
    // side first, which for type "1" is the remote address.
    EXPECT_EQ(widget.rows().first()->route()->text(), QStringLiteral("1: 远程的db.internal:5432 → 转发至本地的0.0.0.0:8022"));
}

// The list is the repository's, for this host only, and follows it.
TEST_F(TunnelWidgetTest, TheListShowsTheHostsTunnelsAndFollowsTheRepository)
{
    const auto host = offlineHost();
    const auto session = makeSession(host);
    TunnelWidget widget(session);
    // A child of a hidden window reports isVisible() as false, so the checks below need the dialog
    // shown.
    widget.show();
    EXPECT_TRUE(widget.emptyNotice()->isVisible());
    EXPECT_EQ(widget.emptyNotice()->text(), text(TunnelWidget::kEmpty));
    EXPECT_EQ(widget.emptyNotice()->height(), TunnelWidget::kListMinHeight);
    EXPECT_FALSE(widget.listArea()->isVisible());

    // The second record belongs to another host, so three records make two rows. Rows come in the
    // order of their keys, and a before c fixes which one is at index 0.
    saved(QStringLiteral("a"), host->id, QStringLiteral("0"), QStringLiteral("数据库"));
    saved(QStringLiteral("b"), QStringLiteral("someone else"), QStringLiteral("0"));
    saved(QStringLiteral("c"), host->id, QStringLiteral("1"));
    settle();
    const QList<TunnelRow *> rows = widget.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(widget.emptyNotice()->isVisible());
    EXPECT_GE(widget.listArea()->height(), TunnelWidget::kListMinHeight);
    EXPECT_LE(widget.listArea()->height(), TunnelWidget::kListMaxHeight);
    EXPECT_EQ(rows.at(0)->title()->text(), QStringLiteral("数据库"));
    EXPECT_EQ(rows.at(0)->route()->text(), QStringLiteral("1: 本地的127.0.0.1:8080 → 转发至远程的10.0.0.2:80"));
    EXPECT_EQ(rows.at(1)->title()->text(), text(TunnelRow::kNoName));
    // Numbered 2 although it was saved third: the count runs over the rows of this host.
    EXPECT_EQ(rows.at(1)->route()->text(), QStringLiteral("2: 远程的10.0.0.2:80 → 转发至本地的127.0.0.1:8080"));
    EXPECT_EQ(rows.at(1)->standing()->text(), text(TunnelRow::kNotRunning));
    EXPECT_EQ(rows.at(1)->toggleButton()->iconName(), QStringLiteral("play_circle"));

    // A start without a connection fails at once and says so, on the row and in the toast.
    rows.at(1)->toggleButton()->click();
    // Read directly after click(), with no settle() between, so the failure has to reach the row
    // before the click returns.
    EXPECT_EQ(rows.at(1)->standing()->text(), text(TunnelRow::kStartFailed).arg(text(TermForwards::kNotConnected)));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().kind, Toast::Kind::Error);

    // The pointers in rows were taken before this deletion, so afterwards the rows are asked for
    // again instead of being used.
    rows.at(0)->deleteButton()->click();
    settle();
    EXPECT_EQ(widget.rows().size(), 1);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().message, QStringLiteral("[数据库]:") + text(TunnelLogic::kDeleted));
}

TEST_F(TunnelWidgetTest, ThreeTunnelsShowBeforeTheListScrolls)
{
    const auto host = offlineHost();
    TunnelWidget widget(makeSession(host));
    widget.show();
    for (const char *id : {"a", "b", "c", "d", "e"})
        saved(QString::fromLatin1(id), host->id, QStringLiteral("0"));
    settle();
    const QList<TunnelRow *> rows = widget.rows();
    ASSERT_EQ(rows.size(), 5);
    // Lets pending layout events run after the records have come in; before that the rows may not
    // have their final geometry.
    QApplication::processEvents();
    const QWidget *viewport = widget.listArea()->viewport();
    // geometry() is relative to the row's parent and not to the viewport, so the comparison holds
    // only while the list is scrolled to its top.
    EXPECT_LE(rows.at(2)->geometry().bottom(), viewport->height());
    EXPECT_GT(rows.at(4)->geometry().bottom(), viewport->height()) << "the list scrolls after the third";
}

// A dialog closed while its store is still queued, and one left open over a closed tab, do nothing more.
TEST_F(TunnelWidgetTest, ClosingTheDialogOrTheTabWhileWorkIsQueuedIsHarmless)
{
    const auto host = offlineHost();
    auto session = makeSession(host);
    auto widget = std::make_unique<TunnelWidget>(session);
    widget->addButton()->click();
    // Destroys the dialog between the click and the queued store. The record must arrive all the
    // same, and exactly once.
    widget.reset();
    settle();
    ASSERT_EQ(Locator::get<ForwardServiceLogic>().getForwardsByHostUUID(host->id).size(), 1);

    widget = std::make_unique<TunnelWidget>(session);
    // Drops the only reference this test holds to the session, as closing its tab would. After
    // that neither button may add a record, so the count stays at one.
    session.reset();
    // The new dialog lists the record stored above as soon as it is built, so row 0 exists without
    // a settle().
    widget->rows().at(0)->toggleButton()->click();
    widget->addButton()->click();
    settle();
    EXPECT_EQ(Locator::get<ForwardServiceLogic>().getForwardsByHostUUID(host->id).size(), 1);
}

// The same helpers over a session that is connected before the case begins.
class TunnelWidgetLiveTest : public TunnelWidgetTest
{
protected:
    void SetUp() override
    {
        // The server has to run before a host is made from it and the session connects. A failed
        // ASSERT in SetUp() keeps the test body from running without a session.
        ASSERT_TRUE(isOk(sshd.start()));
        session = makeSession(storeHost(sshd, QStringLiteral("live")));
        session->reConnect(*this);
        // Once the monitor has started, which also starts the host's saved tunnels.
        ASSERT_TRUE(waitFor([&] { return session->monitor.monitorTimer && session->monitor.monitorTimer->isActive(); }));
    }

    // Lets go of the session while the server and the base fixture are still whole, since
    // TearDown() runs before any destructor.
    void TearDown() override { session.reset(); }

    // The rows come in the order of the random keys.
    static TunnelRow *unnamedRow(const TunnelWidget &widget)
    {
        // Finds the first row without a remark, or null. The answer is clear only while a case has
        // a single unnamed tunnel, which is why the other one below is called "taken".
        for (TunnelRow *row : widget.rows()) {
            if (row->title()->text() == text(TunnelRow::kNoName))
                return row;
        }
        return nullptr;
    }

    SshdFixture sshd;
    std::shared_ptr<TermModel> session;
};

// The toast tells how the start came out; stop and start follow the session's real runs.
TEST_F(TunnelWidgetLiveTest, AddingShowsTheRealOutcomeAndTheRowFollowsStopAndStart)
{
    // Port 0 makes the system choose a free port, which this server then occupies, so a tunnel on
    // the same port cannot listen.
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    TunnelWidget widget(session);
    type(widget.fields().at(1), QString::number(busy.serverPort()));
    type(widget.fields().at(4), QStringLiteral("taken"));
    widget.addButton()->click();
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, text(TunnelLogic::kStartFailedTitle));
    EXPECT_TRUE(toasts.last().message.startsWith(QStringLiteral("[taken]:could not listen on 127.0.0.1:")))
        << toasts.last().message.toStdString();
    EXPECT_EQ(toasts.last().kind, Toast::Kind::Error);
    // A failed start is also reported as an error of work nobody waits for.
    ASSERT_EQ(hookErrors.size(), 1);
    EXPECT_TRUE(hookErrors.first().contains(QStringLiteral("could not listen on"))) << hookErrors.first().toStdString();
    hookErrors.clear();

    // Read before close(), because a QTcpServer that is not listening reports port 0.
    const quint16 port = busy.serverPort();
    busy.close();
    // The port field still holds the number that was taken before, so the second tunnel tries the
    // port just given up.
    type(widget.fields().at(4), QString());
    toasts.clear();
    widget.addButton()->click();
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    // A tunnel without a remark has no name in brackets before the message, unlike "[taken]:"
    // above.
    EXPECT_EQ(toasts.last().message, text(TunnelLogic::kStarted)) << toasts.last().message.toStdString();
    EXPECT_EQ(toasts.last().kind, Toast::Kind::Success);
    settle();
    ASSERT_EQ(widget.rows().size(), 2);
    TunnelRow *row = unnamedRow(widget);
    EXPECT_EQ(row->toggleButton()->iconName(), QStringLiteral("stop_circle"));
    EXPECT_EQ(row->standing()->text(), text(TunnelRow::kListeningHere).arg(QStringLiteral("127.0.0.1")).arg(port));

    row->toggleButton()->click();
    // The toast of the start is still in the list, so last() has something to read from the first
    // poll on.
    ASSERT_TRUE(waitFor([&] { return toasts.last().message == text(TunnelLogic::kStopped); }));
    settle();
    row = unnamedRow(widget);
    EXPECT_EQ(row->toggleButton()->iconName(), QStringLiteral("play_circle"));
    const auto stored = Locator::get<ForwardServiceLogic>().getForwardsByHostUUID(session->host->id);
    // Of the two records only the stopped one counts. The one that failed to start is still marked
    // as running.
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const auto &forward) { return !forward->isRunning; }), 1);
    // Listening on the port here proves that the tunnel has given it up, which the icon could not.
    // It is tried repeatedly, as the port may come free a little after the toast, and closed again
    // so that the restart below can have it.
    QTcpServer again;
    EXPECT_TRUE(waitFor([&] { return again.listen(QHostAddress::LocalHost, port); }));
    again.close();

    row->toggleButton()->click();
    EXPECT_TRUE(waitFor([&] { return row->toggleButton()->iconName() == QStringLiteral("stop_circle"); }));
}

} // namespace
