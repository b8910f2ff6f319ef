/*
 * Exercises the side menu: its entries, hover marks, notice card, logo and user card. Clicks and
 * hand-made pointer events go to the widgets, and results are read both from the widgets and from
 * the states of MenuLogic, IndexLogic and others held in the Locator. These states outlive a menu,
 * so tests close and reopen it to see what a new one takes over. Most tests use the menu alone;
 * the sign-in test needs the whole index page, because only that has a navigator to show the login
 * page.
 */
#include "view/desktop/menu/menu_page.h"

#include "core/common/current_term_theme.h"
#include "core/common/external_open.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/i18n/messages_translator.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "platform/platform_opener.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/index/index_page.h"
#include "view/desktop/index/page_navigator.h"
#include "view/desktop/menu/menu_entry_button.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/menu/menu_logo_row.h"
#include "view/desktop/menu/menu_search_field.h"
#include "view/desktop/menu/notice_card.h"
#include "view/desktop/menu/open_term_count.h"
#include "view/desktop/menu/user_card.h"
#include "view/desktop/user/login_page.h"
#include "view/desktop/user/user_info.h"
#include "view/index/shell_page_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QSvgRenderer>
#include <QtTest/QTest>

#include <memory>

namespace {

// Notes the addresses handed to the operating system instead of opening them.
class NotingOpener : public PlatformOpener
{
public:
    // The list is kept by reference and must outlive any call to openUrl().
    explicit NotingOpener(QStringList &urls) : m_urls(urls) {}

    Status openUrl(const QUrl &url) override
    {
        m_urls << url.toString();
        return {};
    }

private:
    QStringList &m_urls;
};

class MenuPageTest : public ShellPageFixture
{
protected:
    // The opener is replaced for the whole process, and the one put in by a test refers to a list
    // local to that test.
    ~MenuPageTest() override { PlatformOpener::replace(nullptr); }

    void open()
    {
        // startMenu() finishes before reset() deletes the old menu, so for a while both exist.
        // Tests that want the old one gone beforehand call menu.reset() themselves.
        menu.reset(startMenu());
        menu->resize(220, 800);
        menu->show();
    }

    // A missing key records a failure and returns null; the callers use the result without
    // checking it.
    MenuEntryButton *entry(const char *key) const
    {
        for (MenuEntryButton *button : menu->findChildren<MenuEntryButton *>()) {
            if (qstrcmp(button->entry().key, key) == 0)
                return button;
        }
        ADD_FAILURE() << "no entry " << key;
        return nullptr;
    }

    QStringList selectedEntries() const
    {
        QStringList keys;
        for (MenuEntryButton *button : menu->findChildren<MenuEntryButton *>()) {
            if (button->isSelected())
                keys << QString::fromLatin1(button->entry().key);
        }
        return keys;
    }

    // The cards are dereferenced unchecked, so open() must have run before notice() or userCard()
    // is used.
    NoticeCard &notice() const { return *menu->findChild<NoticeCard *>(); }
    UserCard &userCard() const { return *menu->findChild<UserCard *>(); }
    MenuState &menuState() { return Locator::getOrPut<MenuLogic>().state(); }
    IndexState &index() { return Locator::getOrPut<IndexLogic>().state(); }

    // Puts a user straight into the service's state, without any sign-in request; the open menu
    // reacts to the change.
    void signIn(const char *name)
    {
        auto user = std::make_shared<UserModel>();
        user->id = "u1";
        user->name = QString::fromUtf8(name);
        Locator::getOrPut<UserServiceLogic>().state.user.set(user);
    }

    std::unique_ptr<MenuPage> menu;
};

TEST_F(MenuPageTest, EntriesSelectTheirKeyAndShowTheirRoute)
{
    // One open session keeps the term entry from being hidden, so it can be clicked like the
    // others.
    Locator::getOrPut<OpenTermCount>().count.set(1);
    open();
    EXPECT_EQ(selectedEntries(), QStringList{"hosts"});
    const struct
    {
        const char *key;
        const char *route;
        double menuWidth;
    } cases[] = {
        {"note", "/note", 220},
        {"command_market", "/command_market", 220},
        {"setting", "/setting", 220},
        {"term", "/term", 0},
        {"hosts", "/hosts", 220},
    };
    for (const auto &c : cases) {
        // The term entry sets the width to 0, so each case starts again from 220.
        index().menuWidth.set(220);
        QTest::mouseClick(entry(c.key), Qt::LeftButton);
        EXPECT_EQ(menuState().selectedKey.value(), c.key);
        EXPECT_EQ(selectedEntries(), QStringList{c.key});
        EXPECT_EQ(index().route.value(), c.route);
        EXPECT_EQ(index().menuWidth.value(), c.menuWidth) << c.key;
    }
}

TEST_F(MenuPageTest, TheTermEntryShowsOnlyWhileSessionsAreOpen)
{
    open();
    OpenTermCount &terms = Locator::getOrPut<OpenTermCount>();
    // Goes up and back down, so both edges are crossed: 0 to 1 shows the entry, 1 to 0 hides it,
    // and moving between 1 and 3 changes nothing.
    for (int count : {0, 1, 3, 1, 0}) {
        terms.count.set(count);
        // isHidden() reports the entry's own setting and does not depend on whether its parent
        // window is on screen.
        EXPECT_EQ(entry("term")->isHidden(), count == 0) << count;
    }
}

TEST_F(MenuPageTest, TheAssistantEntryTogglesThePanelAndKeepsSelectionAndPage)
{
    open();
    AiState &ai = Locator::getOrPut<AiLogic>().state();
    // Selecting another entry than the default first shows that the assistant entry leaves the
    // selection and the route as they are and does not reset them.
    QTest::mouseClick(entry("note"), Qt::LeftButton);
    for (bool visible : {true, false}) {
        QTest::mouseClick(entry("ai"), Qt::LeftButton);
        EXPECT_EQ(ai.visible.value(), visible);
        EXPECT_EQ(menuState().selectedKey.value(), "note");
        EXPECT_EQ(index().route.value(), "/note");
    }
}

TEST_F(MenuPageTest, SelectionAndPointerMarkTheEntries)
{
    open();
    // No entry has the key "login", so selecting it leaves the menu without a marked entry.
    Locator::getOrPut<MenuLogic>().selectMenu(QStringLiteral("login"));
    EXPECT_TRUE(selectedEntries().isEmpty());

    MenuEntryButton *note = entry("note");
    // Enter and leave events are sent by hand, which makes the test independent of where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(note, &enter);
    EXPECT_EQ(menuState().hoverKey.value(), "note");
    EXPECT_TRUE(note->hasBackground());
    EXPECT_FALSE(entry("hosts")->hasBackground());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(note, &leave);
    EXPECT_EQ(menuState().hoverKey.value(), std::nullopt);
    EXPECT_FALSE(note->hasBackground());
}

// Both ways of losing a hovered entry without a leave event are covered: the menu is replaced, or
// the entry is hidden. In each the hover key has to be cleared by the code itself.
TEST_F(MenuPageTest, NoEntryStaysHoveredOnceThePointerCannotHaveLeftIt)
{
    Locator::getOrPut<OpenTermCount>().count.set(1);
    const auto enter = [](MenuEntryButton *button) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &event);
    };
    // A background on an entry that is not selected can only be the hover mark.
    const auto hovered = [this] {
        QStringList keys;
        for (MenuEntryButton *button : menu->findChildren<MenuEntryButton *>())
            if (button->hasBackground() && !button->isSelected())
                keys << QString::fromLatin1(button->entry().key);
        return keys;
    };
    open();
    // The term entry takes the menu out under the pointer; the page it leads back to has a new one.
    enter(entry("term"));
    ASSERT_EQ(menuState().hoverKey.value(), "term");
    // No leave event was sent, so the old key is still set when the new menu is built.
    open();
    EXPECT_EQ(menuState().hoverKey.value(), std::nullopt);
    EXPECT_TRUE(hovered().isEmpty()) << hovered().join(' ').toStdString();

    // An entry hidden under the pointer: the last session closed.
    enter(entry("term"));
    Locator::getOrPut<OpenTermCount>().count.set(0);
    EXPECT_EQ(menuState().hoverKey.value(), std::nullopt);
    EXPECT_TRUE(hovered().isEmpty()) << hovered().join(' ').toStdString();
}

TEST_F(MenuPageTest, EntriesAndSearchHintAreLookedUp)
{
    MessagesTranslator english;
    english.setLocaleName(QStringLiteral("en_US"));
    // Installed only while the menu is built, since that is when the texts are looked up. It is a
    // local object and is taken out again before the checks, which shows that the texts stay.
    QCoreApplication::installTranslator(&english);
    open();
    QCoreApplication::removeTranslator(&english);
    const struct
    {
        const char *key;
        // "term" and "ai" are expected in Chinese even under the English locale.
        const char *text;
    } cases[] = {
        {"hosts", "Hosts"},         {"term", "终端"},      {"ai", "AI助手"},
        {"note", "Note"},           {"command_market", "Code Store"}, {"setting", "Settings"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entry(c.key)->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(menu->findChild<MenuSearchField *>()->edit()->placeholderText(), "Search");
}

TEST_F(MenuPageTest, TheLogoFollowsTheThemeMode)
{
    open();
    // This is the application's shared value, the same one the logo listens to, so setting it is
    // enough to switch the logo.
    Observable<int> &mode = AppGlobals::shared().mainThemeModel;
    const MenuLogoRow &logo = *menu->findChild<MenuLogoRow *>();
    for (int value : {0, 1, 0}) {
        mode.set(value);
        const QString expected = value == 1 ? MenuLogoRow::kDarkLogo : MenuLogoRow::kLightLogo;
        EXPECT_EQ(logo.logo(), expected);
        // Parsing the file shows that the path leads to a usable SVG; comparing the paths alone
        // would not.
        EXPECT_TRUE(QSvgRenderer(expected).isValid()) << expected.toStdString();
    }
    mode.set(1);
}

// Dismissal is remembered by notice id: "7" stays hidden after a restart on the same store, while
// id 8 is shown.
TEST_F(MenuPageTest, ADismissedNoticeStaysHiddenAcrossRestartsUntilAnotherComes)
{
    open();
    ASSERT_FALSE(notice().isHidden());
    EXPECT_FALSE(notice().viewButton()->isHidden());
    QTest::mouseClick(notice().closeButton(), Qt::LeftButton);
    EXPECT_TRUE(notice().isHidden());
    settle();
    EXPECT_EQ(Locator::get<ActiveStatusServiceLogic>().state.activeStatus.value()->noticeRead, "7");

    // The menu is closed before the services under it are set up again.
    menu.reset();
    restartShell();
    open();
    // The notice did arrive again, so the hidden card is due to the stored read mark and not to a
    // missing answer.
    EXPECT_TRUE(menuState().notice.value().has_value());
    EXPECT_TRUE(notice().isHidden());

    menu.reset();
    // This notice has no url, which is why its view button is expected to be hidden.
    fake.content().notice = {{"id", 8}, {"title", "新功能"}, {"content", "命令市场上线"}};
    open();
    EXPECT_FALSE(notice().isHidden());
    EXPECT_TRUE(notice().viewButton()->isHidden());
}

TEST_F(MenuPageTest, ARefusedNoticeRequestKeepsTheNoticeShownSoFar)
{
    open();
    ASSERT_FALSE(notice().isHidden());
    menu.reset();
    // From here on the service refuses the request, so whatever the new menu shows must come from
    // the state kept by MenuLogic.
    fake.route("GET", "/notice/new", [](const auto &) { return FakeOnlineReply::refused("busy"); });
    open();
    EXPECT_FALSE(notice().isHidden());
    EXPECT_EQ(NoticeCard::idOf(*menuState().notice.value()), "7");
}

// Only http and https addresses reach the opener. For others nothing is opened, and one error is
// reported that ends with the address.
TEST_F(MenuPageTest, ViewOpensOnlyWebAddresses)
{
    QStringList opened;
    PlatformOpener::replace(std::make_unique<NotingOpener>(opened));
    const struct
    {
        const char *url;
        bool opens;
    } cases[] = {
        {"https://example.com/n/7", true},
        {"http://example.com/n/7", true},
        {"file:///etc/passwd", false},
        {"ovrant://settings", false},
    };
    for (const auto &c : cases) {
        // Both lists collect across calls, so they are emptied to leave just this case's outcome.
        opened.clear();
        hookErrors.clear();
        fake.content().notice = {{"id", 9}, {"title", "t"}, {"content", "c"}, {"url", c.url}};
        open();
        QTest::mouseClick(notice().viewButton(), Qt::LeftButton);
        EXPECT_EQ(opened, c.opens ? QStringList{c.url} : QStringList()) << c.url;
        EXPECT_EQ(hookErrors, c.opens ? QStringList() : QStringList{ExternalOpen::kCannotOpenUrlText.toString() + c.url});
        menu.reset();
    }
    // The last case is a refused address and leaves its expected error in the list.
    hookErrors.clear();
}

// Names of up to ten characters are shown whole; the eleventh is replaced by an ellipsis, so
// "abcdefghijk" becomes "abcdefghij…". The Chinese pair shows that characters are counted and not
// UTF-8 bytes, of which ten such characters take thirty.
TEST_F(MenuPageTest, TheUserCardShowsTheGuestOrTheShortenedName)
{
    open();
    EXPECT_EQ(userCard().title(), "访客用户");
    EXPECT_EQ(userCard().line(), "目前为注销状态");
    const struct
    {
        const char *name;
        const char *shown;
    } cases[] = {
        {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "abcdefghij…"},
        {"一二三四五六七八九十", "一二三四五六七八九十"},
        {"一二三四五六七八九十一", "一二三四五六七八九十…"},
    };
    for (const auto &c : cases) {
        signIn(c.name);
        EXPECT_EQ(userCard().title(), QString::fromUtf8(c.shown));
        EXPECT_EQ(userCard().line(), "");
    }
    // A null user means signed out, and the open card goes back to the guest texts.
    Locator::getOrPut<UserServiceLogic>().state.user.set(nullptr);
    EXPECT_EQ(userCard().title(), "访客用户");
}

TEST_F(MenuPageTest, TappingTheGuestCardShowsSignInWithNoEntrySelected)
{
    IndexPage page;
    page.resize(1300, 800);
    page.show();
    awaitNotice();
    // The index page builds its own menu, so the fixture's menu pointer stays empty and its
    // helpers that read it cannot be used here.
    MenuPage *shown = page.findChild<MenuPage *>();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->findChild<UserCard *>(), Qt::LeftButton);
    EXPECT_EQ(menuState().selectedKey.value(), "login");
    EXPECT_EQ(index().route.value(), "/login");
    EXPECT_NE(qobject_cast<LoginPage *>(page.navigator()->currentPage()), nullptr);
    for (MenuEntryButton *button : shown->findChildren<MenuEntryButton *>())
        EXPECT_FALSE(button->isSelected()) << button->entry().key;
}

TEST_F(MenuPageTest, TappingTheSignedInCardOpensTheAccountDialog)
{
    // The dialog takes its colours from the theme.
    AppGlobals &globals = AppGlobals::shared();
    // The inner put() runs first, because its result is an argument of the outer one: the
    // controller needs the terminal theme to exist.
    Locator::put<ThemeColorController>(Locator::put<CurrentTermTheme>(), globals.mainThemeModel, globals.backGroundOpa);
    open();
    signIn("alice");
    QTest::mouseClick(&userCard(), Qt::LeftButton);
    GlassDialog *dialog = nullptr;
    // Keeps the first GlassDialog found; later widgets leave it unchanged.
    for (QWidget *widget : QApplication::topLevelWidgets())
        dialog = dialog ? dialog : qobject_cast<GlassDialog *>(widget);
    ASSERT_NE(dialog, nullptr);
    auto *info = dialog->findChild<UserInfo *>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name(), "alice");
    // A signed-in user stays on the current page: the card opens a dialog and does not navigate.
    EXPECT_EQ(index().route.value(), "/hosts");
    // The dialog is a top-level window found through the application, so it is deleted here and
    // cannot turn up in a later search.
    delete dialog;
}

} // namespace
