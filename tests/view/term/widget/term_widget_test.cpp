/*
 * Exercises the terminal widget as a user would, with keys, mouse and menus, and checks what
 * reaches the shell, the clipboard, the AI panel and the widget's overlays. Tests that need a
 * remote side open a live session. Those about settings, session switching or painting use idle
 * ones and change the shared state directly. Commands are chosen so that their output differs from
 * their echo, which lets a search of the buffer tell the two apart.
 */
#include "term_widget_fixture.h"

#include "core/logic/config/config_service_logic.h"
#include "core/session/host_key_asker.h"
#include "core/session/session_services.h"
#include "core/term/terminal_emulator.h"
#include "support/sshd_connections.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/disconnected_notice.h"
#include "view/desktop/term/widget/term_click_menu.h"
#include "view/desktop/term/widget/term_font_setting.h"
#include "view/desktop/term/widget/term_placeholder.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Accepts every host key and counts the questions, so a test can show that a reconnect asks
// nothing new.
class CountingAsker : public HostKeyAsker
{
public:
    void ask(const HostKeyQuestion &, Answer answer) override
    {
        ++asked;
        answer(true);
    }
    int asked = 0;
};

QStringList texts(const QMenu &menu)
{
    QStringList found;
    for (const QAction *action : menu.actions())
        found << action->text();
    return found;
}

// Matches the whole text and returns null when no entry has it.
QAction *actionOf(const QMenu &menu, QStringView text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Triggers the action without a click, so the popup has to be closed by hand. A failed assertion
// here leaves only this function, not the calling test.
void choose(QMenu &menu, QStringView text)
{
    QAction *action = actionOf(menu, text);
    ASSERT_NE(action, nullptr) << text.toString().toStdString();
    action->trigger();
    menu.close();
}

} // namespace

using TermWidgetTest = TermWidgetFixture;

TEST_F(TermWidgetTest, KeysReachTheShellAndCtrlCInterruptsIt)
{
    openLive();
    EXPECT_TRUE(view().hasFocus());
    EXPECT_TRUE(runs(QStringLiteral("echo typed$((6*7))"), QStringLiteral("typed42")));

    QTest::keyClicks(&view(), QStringLiteral("sleep 100; echo slept"));
    QTest::keyClick(&view(), Qt::Key_Return);
    // Gives the shell time to start the sleep, so that Ctrl+C meets a running command and not a
    // half-read line.
    QTest::qWait(500);
    QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier);
    // The sleep lasts far longer than the 15 seconds the wait allows, so after2 can only show if
    // the interrupt worked.
    EXPECT_TRUE(runs(QStringLiteral("echo after$((1+1))"), QStringLiteral("after2")));
    // The newline matters: the typed command contains "slept" too, but not at the start of a row.
    EXPECT_FALSE(view().terminal().bufferText().contains(QStringLiteral("\nslept")));
}

// Covers both right button choices with copy on select on and off, in one session. The clipboard
// is set to a known text before each step, so an unchanged clipboard proves that nothing was
// copied.
TEST_F(TermWidgetTest, CopyOnSelectAndTheRightButtonFollowTheirSettings)
{
    struct Case
    {
        qint64 rightClick;
        bool selectCopy;
    };
    const Case cases[] = {{1, true}, {1, false}, {2, true}, {2, false}};
    const QString pasted = QStringLiteral("echo clip$((1+8))");
    openLive();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "right_click_func " << c.rightClick << ", select_copy " << c.selectCopy);
        storeSetting(TermClickMenu::kSetting, QStringLiteral("option"), c.rightClick);
        storeSetting(TermWidget::kSelectCopySetting, QStringLiteral("switch"), c.selectCopy);
        // Removes the mark of the previous case, which would otherwise satisfy the wait at once.
        view().terminal().clear();
        ASSERT_TRUE(runs(QStringLiteral("echo mark$((3+4))"), QStringLiteral("\nmark7")));
        const std::optional<int> row = rowOf(QStringLiteral("mark7"));
        ASSERT_TRUE(row);
        setClipboard(pasted);

        // Both end cells belong to the selection: columns 0 to 4 are the five characters of mark7.
        drag({*row, 0}, {*row, 4});
        settle();
        EXPECT_EQ(clipboard(), c.selectCopy ? QStringLiteral("mark7") : pasted);

        // The drag may have replaced the clipboard, and the paste and the menu's copy both need a
        // known start.
        setClipboard(pasted);
        const QPoint at = pointOf({*row, 2});
        QTest::mousePress(&view(), Qt::RightButton, {}, at);
        if (c.rightClick == TermClickMenu::kPasteChoice) {
            // The paste arrives as typed text and does not run by itself; only the Enter below
            // turns the sum into clip9.
            ASSERT_TRUE(shows(pasted));
            QTest::keyClick(&view(), Qt::Key_Return);
            EXPECT_TRUE(shows(QStringLiteral("\nclip9")));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            continue;
        }
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(texts(*menu), (QStringList{TermClickMenu::kCopy.toString(), TermClickMenu::kPaste.toString(),
                                            TermClickMenu::kSelectAll.toString(), TermClickMenu::kAsk.toString()}));
        for (QAction *action : menu->actions())
            EXPECT_EQ(menu->actionGeometry(action).height(), TermClickMenu::kItemHeight);
        EXPECT_EQ(menu->pos(), view().mapToGlobal(at));
        choose(*menu, TermClickMenu::kCopy);
        // Also shows that the right press, made inside the selected word, kept the selection.
        EXPECT_EQ(clipboard(), QStringLiteral("mark7"));
    }
}

// With nothing selected, both entries fall back to the same fixed text: copy puts it on the
// clipboard and ask sends it as the question, which is the second of the three messages.
TEST_F(TermWidgetTest, MenuWithoutASelectionCopiesAndAsksTheGreeting)
{
    openLive();
    view().terminal().clearSelection();
    AiState &ai = Locator::getOrPut<AiLogic>().state();
    for (QStringView item : {TermClickMenu::kCopy, TermClickMenu::kAsk}) {
        QTest::mousePress(&view(), Qt::RightButton, {}, pointOf({0, 0}));
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        choose(*menu, item);
    }
    EXPECT_EQ(clipboard(), TermClickMenu::kNoSelection.toString());
    ASSERT_EQ(ai.messages.size(), 3);
    EXPECT_EQ(ai.messages.at(1).message, TermClickMenu::kNoSelection.toString());
    EXPECT_TRUE(ai.visible.value());
}

TEST_F(TermWidgetTest, SelectAllThenCopyGivesExactlyTheScreenRows)
{
    openLive();
    ASSERT_TRUE(runs(QStringLiteral("seq 1 200"), QStringLiteral("\n200\n")));
    const TerminalEmulator &term = view().terminal();
    // Without rows above the screen, a selection of the whole buffer would look the same as one of
    // the screen.
    ASSERT_GT(term.screenTop(), 0);

    QTest::mousePress(&view(), Qt::RightButton, {}, pointOf({term.screenTop(), 0}));
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    choose(*menu, TermClickMenu::kSelectAll);
    QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // SetUp emptied the clipboard, so any text in it comes from this copy.
    ASSERT_TRUE(waitFor([] { return !clipboard().isEmpty(); }, 5000));

    QStringList rows;
    for (int row = term.screenTop(); row < term.totalRows(); ++row)
        rows << term.rowText(row);
    EXPECT_EQ(clipboard(), rows.join(QLatin1Char('\n')));
    EXPECT_EQ(clipboard().split(QLatin1Char('\n')).size(), term.rows());
}

TEST_F(TermWidgetTest, LostConnectionShowsTheNoticeAndEnterReconnects)
{
    auto asker = std::make_shared<CountingAsker>();
    // Set before the session opens, so that the first connection already asks through it.
    Locator::get<SessionServices>().hostKeyAsker = asker;
    std::shared_ptr<TermModel> model = openLive();
    // Taken after the first connection; only questions beyond this number would count against the
    // reconnect.
    const int firstMeeting = asker->asked;
    EXPECT_FALSE(widget->notice()->isVisible());

    // Ends the connection from the server's side; a count of zero would mean that there was
    // nothing to lose.
    ASSERT_GT(SshdConnections::killAll(sshd), 0);
    ASSERT_TRUE(waitFor([&] { return model->status.value() == TermStatus::Disconnected; }));
    EXPECT_TRUE(widget->notice()->isVisible());
    const QList<QLabel *> labels = widget->notice()->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), DisconnectedNotice::kText.toString());

    QTest::keyClick(&view(), Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(model->status.value(), TermStatus::Disconnected);

    QTest::keyClick(&view(), Qt::Key_Return);
    // The same model comes back, and its shell must be open again before the command below is
    // typed.
    EXPECT_TRUE(waitFor([&] { return model->status.value() == TermStatus::Connected && model->hasShell; }));
    EXPECT_FALSE(widget->notice()->isVisible());
    EXPECT_EQ(asker->asked, firstMeeting);
    EXPECT_TRUE(runs(QStringLiteral("echo back$((2*5))"), QStringLiteral("\nback10")));
}

TEST_F(TermWidgetTest, FontStepTellsTheRemoteSideTheNewSize)
{
    // Fixes the start, so that four steps of one lead from 16 to the 20 awaited below.
    storeSetting(TermFontSetting::kName, QStringLiteral("number"), qint64(16));
    openLive();
    // Matches a line of two numbers and nothing else, which the typed command is not.
    const QRegularExpression sizeLine(QStringLiteral("^(\\d+) (\\d+)$"), QRegularExpression::MultilineOption);
    // Clears the buffer first, so an earlier answer cannot be read again. The result is rows, then
    // columns, in the order stty prints them; without an answer both are 0.
    const auto remoteSize = [&] {
        view().terminal().clear();
        QTest::keyClicks(&view(), QStringLiteral("stty size"));
        QTest::keyClick(&view(), Qt::Key_Return);
        QRegularExpressionMatch match;
        waitFor([&] { return (match = sizeLine.match(view().terminal().bufferText())).hasMatch(); }, 5000);
        return std::pair(match.captured(1).toInt(), match.captured(2).toInt());
    };
    const auto before = remoteSize();
    EXPECT_EQ(before, std::pair(view().terminal().rows(), view().terminal().cols()));

    for (int step = 0; step < 4; ++step)
        QTest::keyClick(&view(), Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return view().textStyle().size == 20; }));
    const auto after = remoteSize();
    EXPECT_EQ(after, std::pair(view().terminal().rows(), view().terminal().cols()));
    // The widget keeps its size, so larger cells leave room for fewer rows and columns.
    EXPECT_LT(after.first, before.first);
    EXPECT_LT(after.second, before.second);
}

TEST_F(TermWidgetTest, FontSettingsChangedElsewhereReachAnOpenView)
{
    putIdle(host);
    showWidget();
    ConfigServiceLogic &configs = Locator::get<ConfigServiceLogic>();
    // Returns once the update has reported back, and the checks below do not wait: by then the new
    // value must have reached the state and the view.
    const auto update = [&](const QString &name, StoreValue value) {
        EXPECT_TRUE(wait([&](auto done) { configs.updateConfig(name, std::move(value), done); }).ok()) << name.toStdString();
    };
    update(TermFontSetting::kName, qint64(22));
    update(QStringLiteral("font_family_term"), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(state().fontSize.value(), 22);
    EXPECT_EQ(view().textStyle().size, 22);
    EXPECT_EQ(view().textStyle().family, QStringLiteral("DejaVu Sans Mono"));

    // The session manager follows on without the view.
    widget.reset();
    update(TermFontSetting::kName, qint64(14));
    EXPECT_EQ(state().fontSize.value(), 14);
}

TEST_F(TermWidgetTest, PlaceholderStandsInWhileThePanelMoves)
{
    putIdle(host);
    showWidget();
    EXPECT_TRUE(view().isVisible());
    EXPECT_FALSE(widget->placeholder()->isVisible());

    // The swap must happen within this call, as nothing waits before the checks.
    state().panelAnimating.set(true);
    EXPECT_FALSE(view().isVisible());
    EXPECT_TRUE(widget->placeholder()->isVisible());
    const QList<QLabel *> labels = widget->placeholder()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel *label) { return label->text() == TermPlaceholder::kText; }));

    state().panelAnimating.set(false);
    EXPECT_TRUE(view().isVisible());
    EXPECT_FALSE(widget->placeholder()->isVisible());
}

TEST_F(TermWidgetTest, FollowsThePanesActiveSessionAndItsStatus)
{
    std::shared_ptr<TermModel> first = putIdle(host);
    showWidget();
    std::shared_ptr<TermModel> second = putIdle(host);
    // Compares addresses: the view must show the session's own terminal and not a copy of it.
    EXPECT_EQ(&view().terminal(), &second->terminal);

    // The first session fails while the second is shown, so the notice must wait until the first
    // becomes active.
    first->markFailed();
    EXPECT_FALSE(widget->notice()->isVisible());
    state().activeMainKey.set(first->id);
    EXPECT_EQ(&view().terminal(), &first->terminal);
    EXPECT_TRUE(widget->notice()->isVisible());
    state().activeMainKey.set(second->id);
    EXPECT_FALSE(widget->notice()->isVisible());
}

TEST_F(TermWidgetTest, AWindowPictureShowsThroughTheTerminal)
{
    putIdle(host);
    showWidget();
    // Renders onto a transparent image without the window background, so the alpha read is what
    // the view itself paints. The pixel near the bottom right corner holds no text in an idle
    // session: 255 means opaque, 0 clear.
    const auto backgroundAlpha = [this] {
        QImage shot(view().size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        view().render(&shot, {}, {}, QWidget::DrawChildren);
        return qAlpha(shot.pixel(shot.width() - 2, shot.height() - 2));
    };
    EXPECT_EQ(backgroundAlpha(), 255);
    AppGlobals::shared().backGroundImg.set(QStringLiteral("/pictures/beach.png"));
    EXPECT_EQ(backgroundAlpha(), 0);
    // The globals are shared and outlive this test, so clearing the picture also keeps it out of
    // later ones.
    AppGlobals::shared().backGroundImg.set(QString());
    EXPECT_EQ(backgroundAlpha(), 255);
}
