/*
 * Sends keys and input method text to a terminal view and checks what the command hints make of
 * them: the bytes that reach the shell, the state of the hint logic and the box on screen. Shell
 * input of an idle session is recorded in sent, and a fake online service answers the AI requests,
 * so failed and late replies can be arranged. One case uses a live shell instead, to show that a
 * chosen row completes the line without running it.
 */
#include "term_widget_fixture.h"

#include "../../../core/logic/hint/fresh_hints.h"
#include "core/logic/hint/shortcut_search_service.h"
#include "core/term/terminal_emulator.h"
#include "support/event_counter.h"
#include "support/fake_online_service.h"
#include "view/desktop/home/app_startup.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/term_hint_box.h"
#include "support/term_feed.h"

#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kTipsSetting = QStringLiteral("term_command_tips");
// The terminal sends DEL for the Backspace key, not the BS control character.
const QByteArray kBackspace = QByteArrayLiteral("\x7f");

} // namespace

// The hint box of a terminal view over an idle session whose shell input is recorded, with
// hints switched on and the online service faked.
class TermHintBoxTest : public TermWidgetFixture
{
protected:
    void SetUp() override
    {
        TermWidgetFixture::SetUp();
        // The address handed to the services below is of use only if the fake is really listening,
        // so this is checked first.
        ASSERT_TRUE(fake.isListening());
        AppStartup::registerServices(fake.baseUrl());
        // The search service is a single instance for the whole process and ranks rows by what was
        // inserted before. Fresh hints keep one test's choices from changing the order in the
        // next.
        ShortcutSearchService::instance().init(freshDefaultHints());
        setTips(true);
    }

    void setTips(bool on) { storeSetting(kTipsSetting, QStringLiteral("switch"), StoreValue(on)); }

    // An idle session shown in the view; what it would send to the shell goes to sent.
    std::shared_ptr<TermModel> openRecorded(std::shared_ptr<HostModel> sessionHost = {})
    {
        std::shared_ptr<TermModel> model = putIdle(sessionHost ? sessionHost : host);
        // The view is built on the first call only, so a case may open several sessions one after
        // another in the same widget.
        if (!widget)
            showWidget();
        // From here on the bytes end in sent. They add up over all sessions of a case, so the
        // cases clear sent before the keys they want to examine.
        model->terminal.setOutputCallback([this](QByteArrayView bytes) { sent.append(bytes.toByteArray()); });
        return model;
    }

    // Looked up on each call and used without a null check, so it may be called only while the
    // widget exists, which means after openRecorded() or openLive() and before widget.reset().
    TermHintBox &box() const { return *widget->findChild<TermHintBox *>(); }
    TermHintState &hints() const { return box().logic().state; }
    // In the order of the list, with the AI row at index 0 and the table rows from index 1 on.
    QStringList shownCommands() const
    {
        QStringList commands;
        for (const auto &hint : hints().hints.value())
            commands.append(hint->command());
        return commands;
    }

    // Makes a key press of each character, which suits plain Latin text; other text goes through
    // commit().
    void type(const QString &text) { QTest::keyClicks(&view(), text); }
    void press(Qt::Key key) { QTest::keyClick(&view(), key); }
    // Text as an input method commits it, the road of Chinese text.
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&view(), &event);
    }

    bool settlesAi()
    {
        // The 15 seconds are only the limit for a reply that never comes. The result is also true
        // when nothing was loading to begin with, so it does not prove that a request was made.
        return waitFor([&] { return !hints().aiLoading.value(); }, 15000);
    }

    FakeOnlineService fake;
    QByteArray sent;
};

TEST_F(TermHintBoxTest, KeysDriveTheListAndOnlyTheRestOfTheChosenRowReachesTheShell)
{
    openRecorded();
    struct Case
    {
        const char *name;
        QString typed;
        QList<Qt::Key> keys;
        QByteArray sent;
        QString typedText;
        qsizetype rows;
        // Index into the shown rows: 0 is the AI row, -1 means that nothing is selected.
        int selected;
    };
    // "apt-g" offers the AI row and the nine apt-get rows.
    const QList<Case> cases{
        {"typing shows the AI row and the table rows", "apt-g", {}, "", "apt-g", 10, -1},
        {"Down twice and Enter insert the rest of apt-get install, without a CR",
         "apt-g", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "et install", "", 0, -1},
        {"Up on the first row stays and is consumed", "apt-g", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, "", "apt-g", 10, 0},
        {"Down on the last row stays and is consumed", "apt-g",
         QList<Qt::Key>(11, Qt::Key_Down), "", "apt-g", 10, 9},
        {"Enter with nothing selected clears the hints and reaches the shell", "apt-g", {Qt::Key_Return}, "\r", "", 0, -1},
        {"Escape clears the hints and is consumed", "apt-g", {Qt::Key_Down, Qt::Key_Escape}, "", "", 0, -1},
        {"Backspace shortens the text and reaches the shell", "apt-g", {Qt::Key_Down, Qt::Key_Backspace}, kBackspace,
         "apt-", 17, -1},
        {"Space reaches the shell and its text extends the typed text", "apt-get", {Qt::Key_Space}, " ", "apt-get ", 10, -1},
        {"another key recomputes the list and reaches the shell", "apt-g", {Qt::Key_Down, Qt::Key_Left}, "\x1b[D",
         "apt-g", 10, -1},
        {"with nothing typed Escape and the arrows reach the shell", "", {Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down},
         "\x1b\x1b[A\x1b[B", "", 0, -1},
        {"with nothing typed Backspace reaches the shell", "", {Qt::Key_Backspace}, kBackspace, "", 0, -1},
    };
    for (const Case &c : cases) {
        // View and session are shared by all rounds, so the text typed in the last one has to be
        // forgotten first.
        box().resetCommand();
        type(c.typed);
        // Cleared after the typing, so only the effect of the keys is compared. For "apt-g" with
        // Down, Down and Return that is "et install", the part of "apt-get install" not yet typed.
        sent.clear();
        // The selection starts at -1, so eleven Downs over ten rows would lead to index 10 if the
        // list did not stop at 9.
        for (Qt::Key key : c.keys)
            press(key);
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(hints().typedText.value(), c.typedText) << c.name;
        EXPECT_EQ(hints().hints.size(), c.rows) << c.name;
        EXPECT_EQ(hints().selectedHint.value(), c.selected) << c.name;
        EXPECT_EQ(box().isVisible(), c.rows > 0) << c.name;
    }
}

TEST_F(TermHintBoxTest, BackspaceTakesAWholeCharacterOffTheTypedText)
{
    openRecorded();
    // The emoji is one character but two UTF-16 units. Taking off a single QChar would leave half
    // of it behind "ls", and no table row would match.
    commit(QStringLiteral("ls😀"));
    EXPECT_EQ(hints().typedText.value(), QStringLiteral("ls😀"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(hints().typedText.value(), QStringLiteral("ls"));
    EXPECT_EQ(hints().hints.size(), 30) << "the AI row and the 29 table rows beginning with ls";
}

TEST_F(TermHintBoxTest, InsertedRowsRankFirstNextTime)
{
    openRecorded();
    const auto choose = [&](const QString &command) {
        box().resetCommand();
        type(QStringLiteral("git "));
        const int at = int(shownCommands().indexOf(command));
        // Index 0 is the AI row and -1 means the command is not listed, so a usable place is above
        // 0.
        ASSERT_GT(at, 0);
        // One press more than the index, because the first Down goes from -1 to 0.
        for (int i = 0; i <= at; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    };
    choose(QStringLiteral("git status"));
    choose(QStringLiteral("git status"));
    choose(QStringLiteral("git log"));
    type(QStringLiteral("git "));
    // Use counts for more than recency: "git log" was inserted last, but "git status" was inserted
    // twice and stays ahead. The AI row keeps its place above both.
    EXPECT_EQ(shownCommands().mid(0, 4), (QStringList{"使用AI翻译", "git status", "git log", "git init"}));
}

TEST_F(TermHintBoxTest, HintsStayOffWhereTheyDoNotBelong)
{
    // A copy, so that the host used by the other cases does not become a serial one.
    auto serialHost = std::make_shared<HostModel>(*host);
    serialHost->hostType = HostModel::kSerialHost;
    struct Case
    {
        const char *name;
        std::function<std::shared_ptr<TermModel>()> open;
    };
    // Each function opens a session and brings about one condition that keeps hints off. The
    // sequence fed in the third one switches to the alternate screen, as full-screen programs do.
    const Case cases[] = {
        {"the setting is off",
         [&] {
             setTips(false);
             return openRecorded();
         }},
        {"a serial session", [&] { return openRecorded(serialHost); }},
        {"a full-screen program",
         [&] {
             auto model = openRecorded();
             feedBytes(model->terminal, QByteArrayView("\x1b[?1049h"));
             return model;
         }},
        {"a session still connecting",
         [&] {
             auto model = openRecorded();
             model->markConnecting();
             return model;
         }},
    };
    for (const Case &c : cases) {
        // The first case leaves the setting off, so it is switched on again before each open().
        setTips(true);
        const std::shared_ptr<TermModel> model = c.open();
        sent.clear();
        type(QStringLiteral("ls"));
        // With hints on, this key would be consumed to select the first row. Here it has to arrive
        // as the cursor sequence ESC [ B.
        press(Qt::Key_Down);
        EXPECT_EQ(hints().typedText.value(), QString()) << c.name;
        EXPECT_FALSE(box().isVisible()) << c.name;
        EXPECT_EQ(sent, QByteArrayLiteral("ls\x1b[B")) << c.name << ": keys reach the shell unchanged";
    }
}

TEST_F(TermHintBoxTest, BoxSitsNextToTheCaretAndGrowsToFourRows)
{
    openRecorded();
    type(QStringLiteral("cd"));
    const QRect caret = view().caretRect();
    EXPECT_EQ(hints().hintOffset.value(), QPoint(caret.left() + 30, caret.top() + 35));
    EXPECT_EQ(hints().viewSize.value(), std::optional<QSize>(box().size()));
    // A row is 54 high: four rows make 216, and the two left after the next typing make 108. The
    // size is polled because the box does not have to reach it at once.
    EXPECT_TRUE(waitFor([&] { return box().boxRect().size() == QSize(280, 216); }, 5000)) << "seven rows, four shown";
    // Extends the typed "cd" to "cd../", which leaves one table row besides the AI row.
    type(QStringLiteral("../"));
    EXPECT_TRUE(waitFor([&] { return box().boxRect().height() == 108; }, 5000)) << "the AI row and cd../..";
}

TEST_F(TermHintBoxTest, AiRowTranslatesTheTypedRequest)
{
    std::shared_ptr<TermModel> model = openRecorded();
    // Set by hand so the test knows what the request must carry after the typed text, the line
    // break at its end included.
    model->monitor.uname.set(QStringLiteral("Linux box 6.1.0 x86_64 GNU/Linux\n"));
    // Five characters, six UTF-16 units: the shell deletes one character per Backspace.
    const QString request = QStringLiteral("列出文件😀");
    // Builds a reply the client accepts, compact JSON inside the result tag. The untagged case
    // shows that text without the tag changes nothing in the list.
    const auto tagged = [](const QString &command) {
        const QJsonObject answer{{"command", command}, {"description", "译出的命令"}};
        return FakeOnlineReply::ok(QStringLiteral("<结果>%1</结果>")
                                       .arg(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))));
    };
    struct Case
    {
        const char *name;
        FakeOnlineReply reply;
        // Empty: the AI row stays.
        QString command;
    };
    const Case cases[] = {
        {"a tagged reply", tagged(QStringLiteral("ls -la")), "ls -la"},
        {"a reply holding two lines is pasted as one, never run", tagged(QStringLiteral("ls\nrm x")), "lsrm x"},
        {"an untagged reply", FakeOnlineReply::ok(QStringLiteral("无法翻译")), ""},
        {"a failed request", FakeOnlineReply::status(500), ""},
        {"not signed in", FakeOnlineReply::signedOut(), ""},
    };
    for (const Case &c : cases) {
        // The reply is copied into the handler, because the route stays registered after the cases
        // have gone out of scope.
        fake.route("POST", "/ai/command", [reply = c.reply](const auto &) { return reply; });
        // The check for exactly one request below then speaks of this round alone.
        fake.clearRequests();
        box().resetCommand();
        commit(request);
        press(Qt::Key_Down);
        // Drops what the committed text sent, so the later comparison shows whether the Return on
        // the AI row sends anything itself.
        sent.clear();
        press(Qt::Key_Return);
        EXPECT_TRUE(hints().aiLoading.value()) << c.name;
        ASSERT_TRUE(settlesAi()) << c.name;
        ASSERT_EQ(fake.requestsTo(QStringLiteral("/ai/command")).size(), 1) << c.name;
        EXPECT_EQ(fake.requestsTo(QStringLiteral("/ai/command")).at(0).form().value(QStringLiteral("cmd")),
                  request + QStringLiteral("[Ovrant]") + model->monitor.uname.value())
            << c.name;
        EXPECT_EQ(sent, QByteArray()) << c.name << ": the request is not typed";
        EXPECT_EQ(hints().typedText.value(), request) << c.name;
        EXPECT_EQ(hints().selectedHint.value(), 0) << c.name;
        if (c.command.isEmpty()) {
            EXPECT_EQ(hints().hints.at(0)->type(), CommandType::ai) << c.name;
            continue;
        }
        ASSERT_EQ(hints().hints.at(0)->type(), CommandType::aiRes) << c.name;
        EXPECT_EQ(hints().hints.at(0)->command(), c.command) << c.name;
        EXPECT_EQ(hints().hints.at(0)->description(), QStringLiteral("译出的命令")) << c.name;
        // The first Return only turned the AI row into its result. This one wipes the request with
        // one DEL per character, five in all, and pastes the command without a carriage return.
        press(Qt::Key_Return);
        EXPECT_EQ(sent, kBackspace.repeated(5) + c.command.toUtf8()) << c.name;
        EXPECT_FALSE(box().isVisible()) << c.name;
    }
}

TEST_F(TermHintBoxTest, LateAiRepliesLeaveNewerListsAlone)
{
    openRecorded();
    struct Case
    {
        const char *name;
        std::function<void()> meanwhile;
        QStringList rows;
    };
    // The last case is the subtle one: the typed text is "cd" before and after, so comparing texts
    // could not tell that the reply belongs to an older list.
    const Case cases[] = {
        {"typing went on", [&] { type(QStringLiteral(" /")); }, {"使用AI翻译", "cd /"}},
        {"the list was closed", [&] { press(Qt::Key_Escape); }, {}},
        {"the list was recomputed for the same text", [&] { press(Qt::Key_Left); },
         {"使用AI翻译", "cd", "cd ~", "cd..", "cd -", "cd /", "cd../.."}},
    };
    for (const Case &c : cases) {
        box().resetCommand();
        type(QStringLiteral("cd"));
        press(Qt::Key_Down);
        // The reply cannot come before the event loop runs again.
        press(Qt::Key_Return);
        c.meanwhile();
        ASSERT_TRUE(settlesAi()) << c.name;
        EXPECT_EQ(shownCommands(), c.rows) << c.name;
    }
}

TEST_F(TermHintBoxTest, ClosingTheViewWhileTheAiRequestRunsIsSafe)
{
    openRecorded();
    type(QStringLiteral("ls"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Destroys the view with the request under way. box(), hints() and view() must not be used
    // after this.
    widget.reset();
    EXPECT_TRUE(waitFor([&] { return fake.requestsTo(QStringLiteral("/ai/command")).size() == 1; }, 15000));
    // Gives the reply time to arrive and be handled with no view left.
    settle();
}

TEST_F(TermHintBoxTest, ChosenRowCompletesTheLineOfALiveShellWithoutRunningIt)
{
    openLive();
    // echo, echo -e, echo -E, echo -n.
    type(QStringLiteral("echo -"));
    ASSERT_EQ(shownCommands().mid(1, 3), (QStringList{"echo -e", "echo -E", "echo -n"}));
    // From -1 four presses lead to index 3, which is "echo -n" behind the AI row.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(box().isVisible());
    EXPECT_TRUE(runs(QStringLiteral(" hint-$((6*7))"), QStringLiteral("echo -n hint-$((6*7))")));
    // Only the output can contain hint-42; the typed line shows the unevaluated $((6*7)).
    EXPECT_TRUE(shows(QStringLiteral("\nhint-42")));
    // Had the Return already run "echo -n", the rest of the line would have been taken as a
    // command of its own and not been found.
    EXPECT_FALSE(view().terminal().bufferText().contains(QStringLiteral("not found")));
}

// The first Down selects the AI row, which leaves the list where it is: the box still repaints to show it.
TEST_F(TermHintBoxTest, EveryMoveOfTheSelectionIsDrawn)
{
    openRecorded();
    type(QStringLiteral("apt-g"));
    // Waits for the full height of four rows, so that the repaints of the growing box are over
    // before counting begins.
    ASSERT_TRUE(waitFor([&] { return box().isVisible() && box().boxRect().height() == 216; }, 5000));
    EventCounter painted(QEvent::Paint);
    box().installEventFilter(&painted);
    for (const int selected : {0, 1}) {
        // Lets outstanding paints pass before the counter goes back to 0, so that a paint seen
        // afterwards can be put down to the key press.
        QTest::qWait(300);
        painted.count = 0;
        press(Qt::Key_Down);
        ASSERT_EQ(hints().selectedHint.value(), selected);
        EXPECT_TRUE(waitFor([&] { return painted.count > 0; }, 2000)) << "row " << selected;
    }
}
