/*
 * Tests the command panel inside an app that talks to a fake online service: browsing groups, what
 * each mouse button opens, and deleting and sharing commands. Commands and groups are stored
 * straight through CommandServiceLogic, and the page is then read through its list model and its
 * widgets. Deleting and sharing involve the account and the service, so those tests sign in, set
 * the service's answer and compare the requests it logged with the toasts shown. Windows opened on
 * the way are found through command_views and closed again after each run.
 */
#include "command_views.h"

#include "core/common/locator.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/command/command_params.h"
#include "core/logic/user/user_service_logic.h"
#include "support/fake_online_reply.h"
#include "view/home/app_online_fixture.h"
#include "view/desktop/term/command/command_class_dialog.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/command/command_page.h"
#include "core/logic/command/command_view_state.h"
#include "view/desktop/term/command/share_confirm_dialog.h"
#include "view/desktop/term/command/use_command.h"

#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace online_test;

namespace {

// Holds the service and the page under test. The page is not made in SetUp, since some tests store
// commands first and others work without a page.
class CommandPageTest : public AppOnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        command_views::registerTheme();
        service = &Locator::get<CommandServiceLogic>();
        // The repository has opened its collections once the first fetch succeeds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->fetchCommandByGroupId(QStringLiteral("0")).ok(); }));
    }

    void TearDown() override
    {
        // Dialogs and page go first, while the services they use still exist.
        command_views::closeAll();
        page.reset();
        OnlineFixture::TearDown();
    }

    std::shared_ptr<CommandModel> storeCommand(const QString &name, const QString &group, const QString &time)
    {
        auto command = std::make_shared<CommandModel>();
        // The id comes from the name, "one" giving "c-one", so two commands in a test need
        // different names.
        command->id = QStringLiteral("c-") + name;
        command->name = name;
        command->code = QStringLiteral("echo ") + name;
        command->codeParams = CommandParams::extractSpecialParams(command->code);
        command->groupId = group;
        command->createTime = time;
        // A wait that ends without an answer is turned into a failure, so a timeout fails the test
        // and is not skipped over.
        EXPECT_TRUE(waitFor<Status>([&](auto done) { service->addCommand(command, done); }).value_or(Status::failure("")).ok());
        return command;
    }

    void storeGroup(const QString &id, const QString &name, const QString &time)
    {
        auto group = std::make_shared<CommandGroupModel>();
        group->id = id;
        group->name = name;
        group->createTime = time;
        EXPECT_TRUE(waitFor<Status>([&](auto done) { service->addCommandGroup(group, done); }).value_or(Status::failure("")).ok());
    }

    void showPage()
    {
        // On a second call the new page is built before the old one is destroyed, so for a moment
        // both exist.
        page = std::make_unique<CommandPage>();
        page->resize(350, 600);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // Reads the names from the list's model, in the order the rows appear, and so reflects what
    // the panel shows and not just what is stored.
    QStringList listed() const
    {
        QStringList names;
        QAbstractItemModel *model = page->commandList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }

    // Direct children only, so a button nested inside a row is not taken for a row. The order is
    // the order in which the rows were added.
    QList<QPushButton *> groupRows() const { return page->groupRows()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly); }

    QPoint rowCenter(int row) const { return page->commandList()->visualRect(page->commandList()->model()->index(row, 0)).center(); }

    // Sends a press and a release straight to the list's viewport. button is the one that changes,
    // buttons the full set held during the press. The release carries the set that remains: with
    // left and right held and right released, left is still down.
    void press(Qt::MouseButtons buttons, Qt::MouseButton button, QPoint at)
    {
        QWidget *viewport = page->commandList()->viewport();
        QMouseEvent down(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(viewport, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, buttons & ~button, {});
        QApplication::sendEvent(viewport, &up);
        // Runs what the click posted, so menus and windows can be checked right after the call.
        QApplication::processEvents();
    }

    CommandServiceLogic *service = nullptr;
    std::unique_ptr<CommandPage> page;
};

} // namespace

TEST_F(CommandPageTest, PanelShowsGroupsAtTheRootAndOneGroupsCommandsInside)
{
    showPage();
    // With neither groups nor commands, the panel shows its empty view.
    EXPECT_TRUE(page->emptyView()->isVisible());

    storeGroup(QStringLiteral("g1"), QStringLiteral("部署"), QStringLiteral("2025-01-01 10:00:00"));
    storeGroup(QStringLiteral("g2"), QStringLiteral("日志"), QStringLiteral("2025-01-02 10:00:00"));
    storeCommand(QStringLiteral("root-old"), QStringLiteral("0"), QStringLiteral("2025-01-01 09:00:00"));
    storeCommand(QStringLiteral("root-new"), QStringLiteral("0"), QStringLiteral("2025-01-03 09:00:00"));
    const std::shared_ptr<CommandModel> inside = storeCommand(QStringLiteral("inside"), QStringLiteral("g1"), QStringLiteral("2025-01-02 09:00:00"));
    // Added through the repository without a fetch: every command, newest first.
    EXPECT_EQ(listed(), (QStringList{"root-new", "inside", "root-old"}));
    EXPECT_FALSE(page->emptyView()->isVisible());
    ASSERT_EQ(groupRows().size(), 2);
    EXPECT_FALSE(page->backRow()->isVisible());

    // Newest group first: "日志", then "部署".
    groupRows().at(1)->click();
    EXPECT_EQ(listed(), QStringList{"inside"});
    EXPECT_TRUE(page->backRow()->isVisible());
    EXPECT_FALSE(page->groupRows()->isVisible());
    EXPECT_EQ(Locator::get<CommandLogic>().currentGroupName.value(), QStringLiteral("部署"));

    // Deleting is refused while signed out, so the account has to be there before the call.
    signIn();
    page->deleteCommand(inside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().isEmpty(); }));
    // Only the back row: groups exist, but they are listed at the root alone.
    EXPECT_TRUE(page->backRow()->isVisible());
    EXPECT_FALSE(page->emptyView()->isVisible());

    static_cast<QPushButton *>(page->backRow())->click();
    // A fetched group is in key order.
    EXPECT_EQ(listed(), (QStringList{"root-new", "root-old"}));
    EXPECT_FALSE(page->backRow()->isVisible());
    // A panel opened again is in the group it showed last.
    groupRows().at(0)->click();
    page = std::make_unique<CommandPage>();
    // This second page is not shown, and isVisible() would be false for its children whatever
    // their state. isHidden() tells whether the row itself was hidden.
    EXPECT_FALSE(page->backRow()->isHidden());
}

TEST_F(CommandPageTest, OnlyASecondaryMouseClickOpensTheMenuAndOnlyAPrimaryOneTheSendWindow)
{
    storeCommand(QStringLiteral("one"), QStringLiteral("0"), QStringLiteral("2025-01-01 09:00:00"));
    showPage();
    const QPoint row = rowCenter(0);

    // A right click with the left button held must open neither the menu nor the send window.
    press(Qt::LeftButton | Qt::RightButton, Qt::RightButton, row);
    EXPECT_EQ(page->openMenu(), nullptr) << "both buttons";
    EXPECT_EQ(command_views::shownContent<UseCommand>(), nullptr);

    press(Qt::RightButton, Qt::RightButton, row);
    ASSERT_NE(page->openMenu(), nullptr);
    QStringList entries;
    for (QAction *action : page->openMenu()->actions())
        entries.append(action->text());
    // The order matters beyond this test: the share entry is triggered elsewhere by its index, 2.
    EXPECT_EQ(entries, (QStringList{"编辑", "删除", "分享命令市场"}));
    EXPECT_EQ(command_views::shownContent<UseCommand>(), nullptr);
    page->openMenu()->close();

    press(Qt::LeftButton, Qt::LeftButton, row);
    UseCommand *send = command_views::shownContent<UseCommand>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(Locator::get<CommandLogic>().useCommand.value()->name, QStringLiteral("one"));
}

// One row per way a delete or share can go: what was sent, what the user was told, what stays open.
TEST_F(CommandPageTest, ShareAndDeleteCheckTheAccountAndReportTheService)
{
    enum class Action { Delete, Share };
    // None leaves the service's own behaviour in place. Dropped is played by a 502 status, which
    // the user sees as a network error.
    enum class Answer { None, Ok, Refused, Dropped };
    // choose picks a category before confirming, requests is how many calls must reach the
    // service, and dialogOpen tells whether the category dialog stays for another try. An empty
    // toastTitle means no toast at all may appear.
    const struct
    {
        const char *label;
        Action action;
        bool signedIn;
        bool choose;
        Answer answer;
        int requests;
        QString toastTitle;
        QString toastText;
        bool dialogOpen;
    } cases[] = {
        {"delete signed out", Action::Delete, false, false, Answer::None, 0, "删除失败", "请先登录，再进行删除命令操作", false},
        {"share signed out", Action::Share, false, false, Answer::None, 0, "分享失败", "你还未登录，请登录之后分享命令", false},
        {"delete", Action::Delete, true, false, Answer::None, 1, QString(), QString(), false},
        {"share without category", Action::Share, true, false, Answer::None, 0, "输入不能为空", "请选择命令分类", true},
        {"share refused", Action::Share, true, true, Answer::Refused, 1, "分享失败", "已经分享过了", true},
        {"share accepted", Action::Share, true, true, Answer::Ok, 1, "分享成功", "恭喜你已经成功分享到命令市场", false},
        {"share without reply", Action::Share, true, true, Answer::Dropped, 1, "分享失败", "网络异常，请稍后重试", true},
    };
    // Classes 0 and 1 are present to show that the dialog leaves them out: later it must offer 7
    // alone.
    m_fake.market().addClass(0, QStringLiteral("全部"));
    m_fake.market().addClass(1, QStringLiteral("我的"));
    m_fake.market().addClass(7, QStringLiteral("运维"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The signed-out rows come first.
        if (c.signedIn && !Locator::get<UserServiceLogic>().isLogin())
            signIn();
        // Routes are not removed between rows, so each row that needs a different answer sets its
        // own for the same path.
        if (c.answer == Answer::Refused)
            m_fake.route("POST", QStringLiteral("/command"), [](const FakeOnlineRequest &) { return FakeOnlineReply::refused(QStringLiteral("已经分享过了")); });
        if (c.answer == Answer::Dropped)
            m_fake.route("POST", QStringLiteral("/command"), [](const FakeOnlineRequest &) { return FakeOnlineReply::status(502); });
        if (c.answer == Answer::Ok)
            m_fake.route("POST", QStringLiteral("/command"), [](const FakeOnlineRequest &) { return FakeOnlineReply::ok(); });
        // The counter gives each row its own name and thus its own id, because commands from
        // earlier rows stay in the store.
        const std::shared_ptr<CommandModel> command =
            storeCommand(QStringLiteral("cmd%1").arg(++n), QStringLiteral("0"), QStringLiteral("2025-01-01 09:00:00"));
        showPage();
        // Requests made by signing in and loading the page are dropped, so that the counts below
        // cover the action alone.
        m_fake.clearRequests();
        m_toasts.clear();
        const QString path = c.action == Action::Delete ? QStringLiteral("/command/unUse/") + command->id : QStringLiteral("/command");

        if (c.action == Action::Delete) {
            page->deleteCommand(command);
            if (c.requests) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !m_fake.requestsTo(path).isEmpty(); }));
            }
            // Signed in, the command must be gone from the store by now; signed out, it must still
            // be there.
            EXPECT_EQ(service->getCommandById(command->id) == nullptr, c.signedIn);
        } else {
            // The commands share one createTime, and the row's own command is expected last. In
            // rows that send a request, the body check below would reveal a different one being
            // shared.
            press(Qt::RightButton, Qt::RightButton, rowCenter(page->commandList()->model()->rowCount() - 1));
            ASSERT_NE(page->openMenu(), nullptr);
            page->openMenu()->actions().at(2)->trigger();
            auto *question = command_views::shownWindow<ShareConfirmDialog>();
            if (c.signedIn) {
                ASSERT_NE(question, nullptr);
                question->accept();
                auto *categories = command_views::shownWindow<CommandClassDialog>();
                ASSERT_NE(categories, nullptr);
                // The category dialog opens at once, but its list arrives from the service later.
                ASSERT_TRUE(QTest::qWaitFor([&] { return categories->categories()->count() == 1; }));
                EXPECT_EQ(categories->categories()->itemText(0), QStringLiteral("运维"));
                // Nothing is selected at first, so confirming without a choice leads to the
                // "请选择命令分类" toast.
                EXPECT_EQ(categories->categories()->currentIndex(), -1);
                if (c.choose)
                    categories->categories()->setCurrentIndex(0);
                m_toasts.clear();
                categories->confirmButton()->click();
                // Pressed again while the first share is under way: ignored.
                categories->confirmButton()->click();
                // Waits for the toast and not for the request, since the result is known only
                // after the reply. Without a request the refusal has to be there as soon as the
                // click returns.
                if (c.requests) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_toasts.isEmpty(); }));
                }
                EXPECT_EQ(command_views::shownWindow<CommandClassDialog>() != nullptr, c.dialogOpen);
                if (c.requests) {
                    // classId is the category's own id, 7, and not its index 0 in the box. For the
                    // refused row, the fifth, title is "cmd5", content "echo cmd5" and
                    // syncCommandId "c-cmd5".
                    const QJsonObject body{{"title", command->name}, {"content", command->code}, {"share", 1}, {"classId", 7},
                                           {"syncCommandId", command->id}};
                    // One request in spite of two clicks shows that the second was dropped.
                    ASSERT_EQ(m_fake.requestsTo(path).size(), 1);
                    EXPECT_EQ(m_fake.requestsTo(path).at(0).json(), body);
                }
            } else {
                EXPECT_EQ(question, nullptr);
            }
        }
        EXPECT_EQ(m_fake.requestsTo(path).size(), c.requests);
        if (c.toastTitle.isEmpty()) {
            EXPECT_TRUE(m_toasts.isEmpty());
        } else {
            ASSERT_FALSE(m_toasts.isEmpty());
            EXPECT_EQ(m_toasts.last().title, c.toastTitle);
            EXPECT_EQ(m_toasts.last().message, c.toastText);
        }
        // Some rows leave the category dialog open. It has to go, or the next row could find it in
        // place of its own.
        command_views::closeAll();
    }
}

TEST_F(CommandPageTest, ClosingTheCategoryDialogWhileItsShareIsUnderWayStillReportsIt)
{
    m_fake.market().addClass(7, QStringLiteral("运维"));
    signIn();
    const std::shared_ptr<CommandModel> command = storeCommand(QStringLiteral("one"), QStringLiteral("0"), QStringLiteral("2025-01-01 09:00:00"));
    // The dialog has no parent and is deleted by the test itself.
    auto *dialog = new CommandClassDialog(command, nullptr);
    dialog->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->categories()->count() == 1; }));
    dialog->categories()->setCurrentIndex(0);
    m_toasts.clear();
    dialog->confirmButton()->click();
    // Makes sure the share is really under way, so that the deletion below falls in the middle of
    // it.
    EXPECT_TRUE(dialog->isPending());
    delete dialog;
    // The toast appears after the dialog is gone, so the report must not depend on the dialog's
    // lifetime.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_toasts.isEmpty(); }));
    EXPECT_EQ(m_toasts.last().title, QStringLiteral("分享成功"));
}

TEST_F(CommandPageTest, TheCategoryDialogShowsTheMarketsCategoriesWithoutAskingAgain)
{
    m_fake.market().addClass(7, QStringLiteral("运维"));
    signIn();
    const std::shared_ptr<CommandModel> command = storeCommand(QStringLiteral("one"), QStringLiteral("0"), QStringLiteral("2025-01-01 09:00:00"));
    // Each round destroys its dialog, so a list that is still there in the next round must be kept
    // outside it.
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        auto *dialog = new CommandClassDialog(command, nullptr);
        dialog->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->categories()->count() == 1; }));
        EXPECT_EQ(dialog->categories()->itemText(0), QStringLiteral("运维"));
        delete dialog;
    }
    // Three openings, one request: the later two were filled from the list fetched before.
    EXPECT_EQ(m_fake.requestsTo(QStringLiteral("/command-class/list")).size(), 1);
}
