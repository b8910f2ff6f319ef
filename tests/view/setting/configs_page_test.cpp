/*
 * Works the settings page through its own widgets and then reads the config service, to check what
 * is shown, what is stored and what is refused. The fixture starts the service and the theme
 * objects, and each test opens the page itself once its data is in place. Rows are found by
 * setting name, dialogs are filled through enter, and stored asks the service and not the page, so
 * a display that only looks right does not pass. Writes are answered later, so settle stands
 * between an action and the check of its stored value.
 */
#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/configs/configs_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/setting/background_card.h"
#include "view/desktop/setting/configs_page.h"
#include "core/common/error_hook.h"
#include "platform/platform_opener.h"
#include "view/desktop/setting/partners_card.h"
#include "view/desktop/setting/setting_row.h"
#include "view/desktop/setting/setting_value_form.h"
#include "view/desktop/setting/theme_tile.h"
#include "view/desktop/setting/themes_card.h"
#include "view/desktop/setting/titled_card.h"
#include "view/desktop/setting/toggle_switch.h"
#include "view/index/shell_page_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QTest>

#include <memory>

namespace {

// Owns the page and holds the config service. The page is not opened in the constructor, so a test
// can change the settings before the page is built.
class ConfigsPageTest : public ShellPageFixture
{
protected:
    ConfigsPageTest()
    {
        AppGlobals &globals = AppGlobals::shared();
        // The inner put runs first, since the controller is built from the theme object it
        // returns. The controller also gets the shared theme model, which the theme tile test
        // reads back.
        Locator::put<ThemeColorController>(Locator::put<CurrentTermTheme>(), globals.mainThemeModel, globals.backGroundOpa);
        configs = &start<ConfigServiceLogic>();
    }

    ~ConfigsPageTest() override
    {
        // The page goes while the services it uses still exist, and settle lets pending work
        // finish before the base fixture is torn down.
        page.reset();
        settle();
    }

    void openPage()
    {
        page = std::make_unique<ConfigsPage>();
        // A fixed size keeps the layout steady; the wheel test needs a view shorter than its
        // content.
        page->resize(1000, 800);
        page->show();
        settle();
    }

    // Gives null when no visible row has the name. Tests look a row up again after a change
    // instead of keeping the pointer, as the page may have replaced the row.
    SettingRow *row(const QString &name) const
    {
        for (SettingRow *candidate : page->findChildren<SettingRow *>()) {
            if (candidate->item().name == name && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Reads the value through the service. The wait ends well whatever loadConfig answers, so a
    // missing or failed item comes back as a default StoreValue and shows up in the caller's
    // comparison.
    StoreValue stored(const QString &name)
    {
        StoreValue value;
        EXPECT_TRUE(wait([&](auto done) {
            configs->loadConfig(name, [&value, done](Result<ConfigServiceLogic::Ptr> item) {
                if (item && item.value())
                    value = item.value()->value;
                done(Status());
            });
        }).ok());
        return value;
    }

    // Opens the row's dialog, types the text and presses "确定".
    void enter(const QString &name, const QString &text)
    {
        SettingRow *target = row(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // The cast is unchecked, so enter is only for settings whose control is a button.
        static_cast<QAbstractButton *>(target->control())->click();
        SettingValueForm *form = nullptr;
        // Searches all widgets of the application, as the form need not be a child of the page.
        // Hidden forms are skipped, so one left from an earlier call is not filled by mistake.
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *found = qobject_cast<SettingValueForm *>(widget); found && found->isVisible())
                form = found;
        }
        ASSERT_NE(form, nullptr);
        form->field()->setText(text);
        // Confirms directly; the settle after it lets the store answer before the caller reads the
        // value.
        form->confirm();
        settle();
    }

    // Points at the service the fixture started; not owned here.
    ConfigServiceLogic *configs = nullptr;
    std::unique_ptr<ConfigsPage> page;
};

} // namespace

TEST_F(ConfigsPageTest, ShowsTheGroupCardsInKeyOrderThenTheFixedCards)
{
    openPage();
    QStringList titles;
    for (QWidget *card : page->cards())
        titles << static_cast<TitledCard *>(card)->title();
    // The order is part of the check, so a new card has to be entered at its exact place.
    EXPECT_EQ(titles, (QStringList{"通用", "终端", "UI & 终端主题", "自定义高亮", "背景设置", "交流群相关", "小伙伴们", "软件版本"}));
    const auto *general = static_cast<TitledCard *>(page->cards()[0]);
    const auto *terminal = static_cast<TitledCard *>(page->cards()[1]);
    const auto names = [](const TitledCard *card) {
        QStringList found;
        for (const SettingRow *row : card->findChildren<SettingRow *>())
            found << row->item().name;
        return found;
    };
    // Within a card the rows are sorted by setting name and not by the text the user sees, so
    // font_family comes before sftp_download_path.
    EXPECT_EQ(names(general), (QStringList{"font_family", "sftp_download_path"}));
    EXPECT_EQ(names(terminal), (QStringList{"font_family_term", "right_click_func", "select_copy", "sftp_auto_follow",
                                            "sync_time", "term_auto_close_menu", "term_auto_open_panel",
                                            "term_auto_start_log", "term_command_tips", "term_font_size"}));
    EXPECT_EQ(row(QStringLiteral("term_font_size"))->subtitle(), QStringLiteral("当前值: 16"));
    // Only the start is compared, because the font named after it depends on the machine.
    EXPECT_TRUE(row(QStringLiteral("font_family"))->subtitle().startsWith(QStringLiteral("可修改为本机已安装字体的名称,当前字体:")));
    EXPECT_EQ(page->findChildren<ThemeTile *>().size(), 14);
}

TEST_F(ConfigsPageTest, SwitchesAndOptionsStoreAtOnce)
{
    openPage();
    SettingRow *selectCopy = row(QStringLiteral("select_copy"));
    ASSERT_NE(selectCopy, nullptr);
    EXPECT_EQ(selectCopy->subtitle(), QStringLiteral("开启"));
    // There is no settle between the click and the next check, so the subtitle has to change
    // within the click itself.
    static_cast<ToggleSwitch *>(selectCopy->control())->click();
    EXPECT_EQ(selectCopy->subtitle(), QStringLiteral("关闭")) << "at once, before the store answers";
    settle();
    EXPECT_EQ(stored(QStringLiteral("select_copy")), StoreValue(false));
    // The row is looked up again, to see the state after the store has answered.
    EXPECT_FALSE(static_cast<ToggleSwitch *>(row(QStringLiteral("select_copy"))->control())->isChecked());

    // The stored value is the option's id and not its place in the box: index 1 stores 2. Index 0
    // comes last, when the box stands at index 2, so choosing it is a real change too.
    const struct
    {
        int index;
        qint64 id;
        const char16_t *subtitle;
    } choices[] = {{1, 2, u"发生修改时"}, {2, 3, u"不自动同步"}, {0, 1, u"软件关闭前"}};
    for (const auto &c : choices) {
        auto *box = static_cast<QComboBox *>(row(QStringLiteral("sync_time"))->control());
        box->setCurrentIndex(c.index);
        // Setting the index from code does not send activated, which Qt keeps for choices made by
        // the user, so the test sends it.
        emit box->activated(c.index);
        settle();
        EXPECT_EQ(stored(QStringLiteral("sync_time")), StoreValue(c.id));
        EXPECT_EQ(row(QStringLiteral("sync_time"))->subtitle(), QString::fromUtf16(c.subtitle));
    }
}

TEST_F(ConfigsPageTest, TheNumberDialogStoresOnlyWhatParsesAndTheTextDialogAnything)
{
    openPage();
    // The rows build on each other, as a refused text leaves the previous value. " 12 " is trimmed
    // to 12, "0x10" is read as hexadecimal 16 and "-3" is taken; "12.5", "abc" and the empty text
    // then all leave -3. The final 20 shows that refusals do not block a later entry.
    const struct
    {
        const char *typed;
        qint64 stored;
    } numbers[] = {{" 12 ", 12}, {"0x10", 16}, {"-3", -3}, {"12.5", -3}, {"abc", -3}, {"", -3}, {"20", 20}};
    for (const auto &c : numbers) {
        SCOPED_TRACE(c.typed);
        enter(QStringLiteral("term_font_size"), QString::fromUtf8(c.typed));
        EXPECT_EQ(stored(QStringLiteral("term_font_size")), StoreValue(c.stored));
        EXPECT_EQ(row(QStringLiteral("term_font_size"))->subtitle(), QStringLiteral("当前值: %1").arg(c.stored));
    }
    // A text setting takes the empty string as a value, where the number setting above refused it.
    enter(QStringLiteral("sftp_download_path"), QString());
    EXPECT_EQ(stored(QStringLiteral("sftp_download_path")), StoreValue(QString()));
    // The outer spaces must survive, as text is stored untrimmed, unlike numbers.
    enter(QStringLiteral("font_family_term"), QStringLiteral(" DejaVu Sans Mono "));
    EXPECT_EQ(stored(QStringLiteral("font_family_term")), StoreValue(QStringLiteral(" DejaVu Sans Mono ")));
}

TEST_F(ConfigsPageTest, ASettingOfAnUnknownTypeOrANewGroupGetsItsOwnRow)
{
    auto odd = std::make_shared<ConfigItem>();
    // Comes first by name as well as by its place in the list below, so its group is expected as
    // the first card.
    odd->name = QStringLiteral("aaa_odd");
    odd->type = QStringLiteral("colour");
    odd->tips = QStringLiteral("奇怪的设置");
    odd->group = QStringLiteral("实验");
    odd->value = StoreValue(qint64(1));
    ASSERT_TRUE(wait([&](auto done) { configs->saveConfig(odd, done); }).ok());
    // The list is set by hand before the page opens, so the page is built with the extra item in
    // front.
    configs->state.configs.assign(QList<ConfigServiceLogic::Ptr>{odd} + configs->state.configs.value());
    openPage();
    EXPECT_EQ(static_cast<TitledCard *>(page->cards()[0])->title(), QStringLiteral("实验"));
    SettingRow *unknown = row(QStringLiteral("aaa_odd"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->subtitle(), QStringLiteral("未知配置类型"));
    // Without a known type there is nothing to edit with, so the row shows its text alone. Callers
    // must expect a null control.
    EXPECT_EQ(unknown->control(), nullptr);
}

TEST_F(ConfigsPageTest, AThemeTilePicksTheThemeAndMarksItself)
{
    openPage();
    const QList<ThemeTile *> tiles = page->findChild<ThemesCard *>()->tiles();
    // Stops here on another count, since the tiles are then picked by fixed index.
    ASSERT_EQ(tiles.size(), 14);
    EXPECT_EQ(tiles.front()->name(), QStringLiteral("Dracula"));
    EXPECT_TRUE(tiles[1]->isCurrent()) << "One Dark";
    ThemeTile *nord = tiles[11];
    ASSERT_EQ(nord->name(), QStringLiteral("Nord Light"));
    QTest::mouseClick(nord, Qt::LeftButton);
    // Theme, marks and light mode are checked before settle, so they must follow the click at
    // once; only the stored name may come later.
    EXPECT_EQ(Locator::get<CurrentTermTheme>().currentThemeName.value(), QStringLiteral("Nord Light"));
    EXPECT_TRUE(nord->isCurrent());
    EXPECT_FALSE(tiles[1]->isCurrent());
    EXPECT_EQ(AppGlobals::shared().mainThemeModel.value(), ThemeColorController::kLightThemeModel);
    settle();
    EXPECT_EQ(stored(QStringLiteral("term_theme")), StoreValue(QStringLiteral("Nord Light")));
}

TEST_F(ConfigsPageTest, EachOpeningAsksForBothListsAgain)
{
    for (int opening = 0; opening < 2; ++opening) {
        // Counted anew before each opening, so the second pass must bring requests of its own and
        // cannot pass on those of the first.
        const qsizetype friends = fake.requestsTo(QStringLiteral("/friends")).size();
        const qsizetype codes = fake.requestsTo(QStringLiteral("/groups_qrcode")).size();
        page.reset();
        openPage();
        EXPECT_TRUE(waitUntil([&] {
            return fake.requestsTo(QStringLiteral("/friends")).size() > friends
                   && fake.requestsTo(QStringLiteral("/groups_qrcode")).size() > codes;
        }));
    }
    // Two openings still end with two friends, so the second answer replaces the list and does not
    // add to it.
    EXPECT_TRUE(waitUntil([this] { return Locator::get<ConfigsLogic>().state.friends.size() == 2; }));
}

namespace {

// Notes the addresses and launches nothing. It writes to a list of the test, because the opener
// itself is handed over to PlatformOpener; that list must outlive it.
class CountingOpener : public PlatformOpener
{
public:
    explicit CountingOpener(QStringList &opened) : m_opened(opened) {}
    Status openUrl(const QUrl &url) override
    {
        m_opened.append(url.toString());
        // Reports success, so each error the test sees comes from openPartner refusing the
        // address.
        return {};
    }

private:
    QStringList &m_opened;
};

// A logo is recognised by its "logo" property, whatever the widget type. Hidden ones are left out,
// and a logo used twice is listed twice.
QStringList shownLogos(const ConfigsPage &page)
{
    QStringList logos;
    for (const QWidget *entry : page.findChild<PartnersCard *>()->findChildren<QWidget *>()) {
        if (entry->property("logo").isValid() && entry->isVisible())
            logos << entry->property("logo").toString();
    }
    return logos;
}

} // namespace

TEST_F(ConfigsPageTest, PartnerLogosFollowTheUiAndOnlyWebPagesOpen)
{
    openPage();
    // The entries arrive with the answer to a request, so they have to be waited for.
    ASSERT_TRUE(waitUntil([this] { return shownLogos(*page).size() == 2; }));
    EXPECT_EQ(shownLogos(*page), (QStringList{"b.svg", "b.svg"}));
    // Changing the theme name is enough: the logos already shown switch from b.svg to w.svg
    // without reopening the page.
    Locator::get<CurrentTermTheme>().currentThemeName.set(QStringLiteral("solarizedLight"));
    settle();
    EXPECT_EQ(shownLogos(*page), (QStringList{"w.svg", "w.svg"}));

    QStringList opened;
    QStringList reported;
    // This handler refers to a local list, so it is replaced below before the test ends.
    ErrorHook::setHandler([&reported](const QString &error) { reported << error; });
    PlatformOpener::replace(std::make_unique<CountingOpener>(opened));
    for (const char *url : {"https://example.com/alpha", "http://example.com/b", "javascript:alert(1)", "file:///etc/passwd", ""})
        PartnersCard::openPartner(QString::fromUtf8(url));
    // Removes the opener while the list it writes to still exists.
    PlatformOpener::replace(nullptr);
    // Later errors go to the fixture's own list again.
    ErrorHook::setHandler([this](const QString &error) { hookErrors.append(error); });
    // Only the http and https addresses reach the opener, in the order they were asked for. The
    // other three, the empty one included, are each reported once.
    EXPECT_EQ(opened, (QStringList{"https://example.com/alpha", "http://example.com/b"}));
    EXPECT_EQ(reported, (QStringList{"Could not launch javascript:alert(1)", "Could not launch file:///etc/passwd",
                                     "Could not launch "}));
}

TEST_F(ConfigsPageTest, TheWheelScrollsThePageOverTheTransparencySliderUntilTheSliderHasTheFocus)
{
    openPage();
    QSlider *slider = page->findChild<BackgroundCard *>()->slider();
    ASSERT_TRUE(slider);
    // Away from both ends, so a wheel step down would be able to change the value.
    slider->setValue(50);
    // The slider at the foot of the view, with the cards below it left to scroll to.
    page->ensureWidgetVisible(slider, 0, 0);
    settle();
    QScrollBar *bar = page->verticalScrollBar();
    // Without room left below, a page that stays put would prove nothing.
    ASSERT_LT(bar->value(), bar->maximum());
    // Delivered as QTest delivers its mouse events, as coming from the window system: only such a
    // wheel goes on to the parents of a widget that leaves it.
    const auto wheelDown = [slider] {
        const QPointF at = QRectF(slider->rect()).center();
        // The angle delta of -120 is one notch towards the user, which scrolls a page down and
        // lowers a slider.
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(slider, &wheel);
        settle();
    };
    const int before = slider->value();
    const int scrolled = bar->value();
    wheelDown();
    EXPECT_EQ(slider->value(), before) << "the setting stays";
    EXPECT_GT(bar->value(), scrolled) << "the page scrolls on";

    // From here the same wheel step must have the opposite effect.
    slider->setFocus(Qt::MouseFocusReason);
    // Read again because the first step moved the page.
    const int focusedAt = bar->value();
    wheelDown();
    EXPECT_LT(slider->value(), before) << "a focused slider takes the wheel";
    EXPECT_EQ(bar->value(), focusedAt) << "and the page stays";
}
