/*
 * Checks how picking a terminal theme reaches the settings store and the callbacks bound to it.
 * Setting currentThemeName starts a write, settle() runs the event loop, and the callbacks are
 * expected after that, with the value already stored. The service from start() has to exist before
 * a theme is picked, and a restart shows that the pick outlives it.
 */
#include "core/common/current_term_theme.h"
#include "core/common/term_theme.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/logic_fixture.h"

#include <QDeadlineTimer>

#include <optional>
#include <vector>

namespace {

using TermThemeSettingTest = LogicFixture;

// The optional stays empty when the item is missing or holds something other than text, which
// keeps both apart from a stored empty string.
std::optional<QString> storedTheme(ConfigServiceLogic &configs)
{
    std::optional<QString> text;
    const Status done = LogicFixture::wait([&](auto finish) {
        configs.loadConfig(QStringLiteral("term_theme"), [&text, finish](Result<ConfigServiceLogic::Ptr> item) {
            if (item && item.value() && item.value()->value.kind() == StoreValue::Kind::Text)
                text = item.value()->value.toText();
            finish(item ? Status() : Status::failure(item.error()));
        });
    });
    EXPECT_TRUE(done.ok()) << done.error().toStdString();
    return text;
}

} // namespace

// Every bound callback hears of a pick only once the pick is stored: a restart after it draws the
// picked theme.
TEST_F(TermThemeSettingTest, APickIsStoredBeforeTheCallbacksRunAndARepeatDoesNothing)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    EXPECT_EQ(storedTheme(configs), QString());
    CurrentTermTheme termTheme;
    std::vector<std::optional<QString>> storedAtCall;
    termTheme.bindOnThemeChanged([&](const TermThemeColors &theme) {
        EXPECT_EQ(theme, *TermTheme::getThemeByName(u"Cyber Punk"));
        // Taken at the moment of the call, so a callback that ran ahead of the write would record
        // the old name.
        storedAtCall.push_back(configs.state.values.get(config_key::termTheme));
    });
    termTheme.currentThemeName.set(QStringLiteral("Cyber Punk"));
    EXPECT_TRUE(storedAtCall.empty()) << "the store is asked first";
    settle();
    ASSERT_EQ(storedAtCall.size(), 1u);
    EXPECT_EQ(storedAtCall[0], QStringLiteral("Cyber Punk"));
    EXPECT_EQ(storedTheme(configs), QStringLiteral("Cyber Punk"));

    termTheme.currentThemeName.set(QStringLiteral("Cyber Punk"));
    settle();
    EXPECT_EQ(storedAtCall.size(), 1u);

    restart();
    ConfigServiceLogic &again = start<ConfigServiceLogic>();
    EXPECT_EQ(storedTheme(again), QStringLiteral("Cyber Punk"));
}

TEST_F(TermThemeSettingTest, ACatalogueGoneBeforeTheStoreAnswersCallsNobody)
{
    start<ConfigServiceLogic>();
    int calls = 0;
    {
        // The inner scope destroys the object while its write is still pending, because settle()
        // comes after it. The late answer must then find nobody to call.
        CurrentTermTheme termTheme;
        termTheme.bindOnThemeChanged([&calls](const TermThemeColors &) { ++calls; });
        termTheme.currentThemeName.set(QStringLiteral("Nord Light"));
    }
    settle();
    EXPECT_EQ(calls, 0);
}
