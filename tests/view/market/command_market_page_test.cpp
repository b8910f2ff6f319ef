/*
 * Runs the command market page against a fake online service, from loading cards to searching,
 * paging, previewing and downloading. Requests are answered through the event loop, so a test acts
 * on a widget and then waits for the cards, the loading flag, a toast or a request to show the
 * outcome. The main fixture fills the market before it builds the page and waits for the first
 * full page of cards. A second fixture has no reachable service and checks the error notice and
 * its retry.
 */
#include "core/common/locator.h"
#include "core/logic/market/command_market_logic.h"
#include "view/desktop/market/command_download_dialog.h"
#include "view/desktop/market/command_market_card.h"
#include "view/desktop/market/command_market_page.h"
#include "view/desktop/market/command_market_pager_row.h"
#include "view/desktop/market/command_preview_dialog.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/home/app_online_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using online_test::OnlineFixture;

// Enough for three pages: the last one holds 5 cards and starts at "cmd 40", so 20 + 20 + 5.
constexpr int kShared = 45;

// Finds the first visible top-level widget of type T, or null if there is none. Hidden ones are
// skipped, because a closed dialog may still exist as an object.
template <typename T>
T *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Collects label texts first and button texts after them, at any depth. Hidden children are
// included, so a text that is missing from the list was not built into the card at all.
QStringList labelsOf(const QWidget &card)
{
    QStringList texts;
    for (const QLabel *label : card.findChildren<QLabel *>())
        texts.append(label->text());
    for (const QPushButton *button : card.findChildren<QPushButton *>())
        texts.append(button->text());
    return texts;
}

// The page over the fake market of 45 shared commands, "cmd 00" being the signed-in user's own.
class CommandMarketPageTest : public AppOnlineFixture
{
protected:
    // The market is filled before the page is built, so that its first load already finds the
    // commands. Numbers are padded to two digits, which lets a search for "cmd 07" or "cmd 1"
    // match a known set.
    void SetUp() override
    {
        OnlineFixture::SetUp();
        m_fake.market().addClass(7, QStringLiteral("网络"));
        for (int i = 0; i < kShared; ++i)
            m_fake.market().addCommand(99, QStringLiteral("bob"),
                                       {{"title", QStringLiteral("cmd %1").arg(i, 2, 10, QLatin1Char('0'))},
                                        {"remark", QStringLiteral("备注 %1").arg(i)},
                                        {"content", QStringLiteral("echo %1\nuptime").arg(i)},
                                        {"classId", 7},
                                        {"syncCommandId", QStringLiteral("bob-%1").arg(i)}});
        page = std::make_unique<CommandMarketPage>();
        page->resize(1000, 760);
        page->show();
        // The tests take cards().first() without asking whether there is one, so set-up must not
        // end before the cards are there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->cards().size() == CommandMarketState::kPageSize; }, 20000));
    }

    void TearDown() override
    {
        // The page goes first, while the service and the logic it uses are still up.
        page.reset();
        OnlineFixture::TearDown();
    }

    CommandMarketState &state() { return page->logic().state(); }

    std::unique_ptr<CommandMarketPage> page;
};

TEST_F(CommandMarketPageTest, CardsShowTheirTextsAndThePagerFollowsThePage)
{
    const QStringList texts = labelsOf(*page->cards().first());
    for (const QString &expected : {QStringLiteral("cmd 00"), QStringLiteral("备注 0"), QStringLiteral("下载次数: 0"),
                                    QStringLiteral("作者: bob"), QStringLiteral("更新时间: 2024-05-01 10:00:00"),
                                    QStringLiteral("下载")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    // Nobody is signed in here, so the card offers no delete button.
    EXPECT_FALSE(texts.contains(QStringLiteral("删除")));
    EXPECT_EQ(page->pager()->labels(), (QStringList{"1", "2", "3"}));

    // Index 2 is the third pager button, the one labelled "3".
    QTest::mouseClick(page->pager()->findChildren<QPushButton *>().at(2), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cards().size() == 5; }, 20000));
    EXPECT_EQ(page->cards().first()->record().title, QStringLiteral("cmd 40"));
    EXPECT_EQ(state().current.value(), 3);
}

TEST_F(CommandMarketPageTest, TypingSearchesAndAClickOnACardPreviewsIt)
{
    QTest::keyClicks(page->search(), QStringLiteral("cmd 07"));
    // Typing goes key by key, and a shorter text such as "cmd 0" matches ten commands. Waiting for
    // a finished load with exactly one card lets such partial results pass by.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading.value() && page->cards().size() == 1; }, 20000));
    EXPECT_EQ(page->cards().first()->record().title, QStringLiteral("cmd 07"));
    EXPECT_EQ(page->pager()->labels(), QStringList{"1"});

    // The click lands near the corner, clear of the download button, which has an action of its
    // own.
    QTest::mouseClick(page->cards().first(), Qt::LeftButton, {}, QPoint(5, 5));
    auto *preview = shownDialog<CommandPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->code()->text(), QStringLiteral("echo 7\nuptime"));
    EXPECT_TRUE(preview->code()->isReadOnly());
    preview->close();
}

TEST_F(CommandMarketPageTest, ASignedOutDownloadOpensNoDialog)
{
    QTest::mouseClick(page->cards().first()->downloadButton(), Qt::LeftButton);
    // Asking for QDialog covers any kind of dialog, not just the download one.
    EXPECT_EQ(shownDialog<QDialog>(), nullptr);
    ASSERT_FALSE(m_toasts.isEmpty());
    EXPECT_EQ(m_toasts.last().message, QStringLiteral("你还未登录，请登录之后下载命令"));
}

TEST_F(CommandMarketPageTest, ADownloadAskedForAndConfirmedReportsTheNewCommand)
{
    signIn();
    // The id is noted before the click, to be compared with the one the service receives.
    const QString shared = page->cards().first()->record().id;
    QTest::mouseClick(page->cards().first()->downloadButton(), Qt::LeftButton);
    auto *question = shownDialog<CommandDownloadDialog>();
    ASSERT_NE(question, nullptr);
    question->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_fake.market().uses().size() == 1; }, 20000));
    EXPECT_EQ(m_fake.requestsTo(QStringLiteral("/command/use")).first().json().value("commandId").toString(), shared);
    // The service records the use before its reply has reached the page, so the success toast
    // needs a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_toasts.isEmpty() && m_toasts.last().title == QStringLiteral("下载成功"); },
                                20000));
}

// The logic is used after the page is gone, so it must not belong to the page, and a load under
// way has to finish without it.
TEST_F(CommandMarketPageTest, AClosedPageLeavesTheLoadItStartedToTheController)
{
    CommandMarketLogic &logic = page->logic();
    logic.searchCommandMarket(QStringLiteral("cmd 1"));
    page.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logic.state().loading.value(); }, 20000));
    // "cmd 1" matches "cmd 10" to "cmd 19", ten in all; "cmd 01" has a 0 in between. A total of 10
    // and not 45 shows that the search was the load that ended.
    EXPECT_EQ(logic.state().total.value(), 10);
}

} // namespace

namespace {

class UnreachableMarketTest : public UnreachableOnlineFixture
{
};

TEST_F(UnreachableMarketTest, AnUnreachableServiceShowsAnErrorWithARetryInPlaceOfTheCards)
{
    CommandMarketPage page;
    page.resize(1000, 760);
    page.show();
    // Looks the button up anew on each call and returns null while it is hidden, so no pointer is
    // kept across a reload that may replace it.
    const auto retryButton = [&page]() -> QPushButton * {
        for (QPushButton *button : page.findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text() == CommandMarketPage::kRetry)
                return button;
        }
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return retryButton() != nullptr; }, 10000));
    QStringList shown;
    // Hidden labels enter as empty strings, so a notice that exists but is not visible does not
    // satisfy the check.
    for (const QLabel *label : page.findChildren<QLabel *>())
        shown.append(label->isVisible() ? label->text() : QString());
    EXPECT_TRUE(shown.contains(CommandMarketPage::kUnreachable.toString())) << shown.join('\n').toStdString();
    EXPECT_TRUE(page.cards().isEmpty());

    // A retry asks again, shows that it is waiting, and ends at the same notice.
    int asked = 0;
    CommandMarketState &state = page.logic().state();
    // Adds 1 when loading turns true and 0 when it turns false, so the sum is the number of loads
    // begun.
    QObject::connect(&state.loading, &ObservableBase::changed, &page, [&] { asked += state.loading.value(); });
    QTest::mouseClick(retryButton(), Qt::LeftButton);
    // The count has to be part of the condition: an idle state with a retry button is also what
    // the page showed before the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && !state.loading.value() && retryButton(); }, 10000));
}

} // namespace
