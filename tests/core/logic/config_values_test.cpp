#include "core/logic/config/config_key.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/config/config_state.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QStandardPaths>

namespace {

using ConfigValuesTest = LogicFixture;

// The value a key has before anything is read, and its type, are the table's.
TEST_F(ConfigValuesTest, EveryKeyStartsAtItsDefaultWithItsType)
{
    const ConfigValues values;
    EXPECT_EQ(values.get(config_key::shortcuts), QString());
    EXPECT_TRUE(values.get(config_key::isFirstRun));
    EXPECT_FALSE(values.get(config_key::isImportOldData));
    EXPECT_EQ(values.get(config_key::synPwd), QString());
    EXPECT_EQ(values.get(config_key::rightClickFunc), 2);
    EXPECT_EQ(values.get(config_key::syncTime), 1);
    EXPECT_EQ(values.get(config_key::termFontSize), 16);
    EXPECT_TRUE(values.get(config_key::selectCopy));
    EXPECT_TRUE(values.get(config_key::sftpAutoFollow));
    EXPECT_FALSE(values.get(config_key::termCommandTips));
    EXPECT_FALSE(values.get(config_key::openSync));
    EXPECT_EQ(values.get(config_key::backgroundImage), QString());
    EXPECT_EQ(values.get(config_key::backgroundOpa), 0);
    EXPECT_EQ(values.get(config_key::termTheme), QString());
    EXPECT_FALSE(values.get(config_key::termAutoCloseMenu));
    EXPECT_TRUE(values.get(config_key::termAutoOpenPanel));
    EXPECT_FALSE(values.get(config_key::termAutoStartLog));
    EXPECT_EQ(values.get(config_key::fontFamilyTerm), QStringLiteral("默认"));
    EXPECT_EQ(values.get(config_key::fontFamily), QStringLiteral("默认"));
    EXPECT_EQ(values.get(config_key::sftpDownloadPath),
              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + QStringLiteral("/OvrantDownload"));
}

TEST_F(ConfigValuesTest, ValuesFollowEveryWriteAndSurviveARestart)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    const Observable<double> &fontSize = configs.state.values.observe(config_key::termFontSize);
    int changes = 0;
    QObject::connect(&fontSize, &ObservableBase::changed, [&changes] { ++changes; });

    ASSERT_TRUE(isOk(wait([&](auto done) { configs.set(config_key::termFontSize, qint64(20), done); })));
    EXPECT_EQ(fontSize.value(), 20);
    EXPECT_EQ(changes, 1) << "the merge and its reloads do not announce it again";

    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig(QStringLiteral("term_theme"), QStringLiteral("Nord"), done); })));
    EXPECT_EQ(configs.state.values.get(config_key::termTheme), QStringLiteral("Nord"));
    auto saved = std::make_shared<ConfigItem>();
    saved->name = QStringLiteral("open_sync");
    saved->type = QStringLiteral("switch");
    saved->value = true;
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.saveConfig(saved, done); })));
    EXPECT_TRUE(configs.state.values.get(config_key::openSync)) << "also without a reload";

    restart();
    ConfigServiceLogic &again = Locator::put<ConfigServiceLogic>();
    bool loaded = false;
    again.whenLoaded([&loaded](Status status) { loaded = status.ok(); });
    EXPECT_FALSE(loaded) << "the collection opens on the event loop";
    settle();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(again.state.values.get(config_key::termFontSize), 20);
    EXPECT_EQ(again.state.values.get(config_key::termTheme), QStringLiteral("Nord"));
}

TEST_F(ConfigValuesTest, AStoredValueOfAnotherKindLeavesTheValueAsItWas)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig(QStringLiteral("background_opa"), QStringLiteral("eighty"), done); })));
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.set(config_key::selectCopy, false, done); })));
    EXPECT_EQ(configs.state.values.get(config_key::backgroundOpa), 0);
    EXPECT_FALSE(configs.state.values.get(config_key::selectCopy));
}

} // namespace
