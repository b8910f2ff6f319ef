/*
 * Checks the typed view of the settings, in which a key stands for a value of a fixed type. Values
 * begin at the table's defaults, follow writes made through the service and are filled again from
 * the store after a restart. When a stored value is of a kind the key does not take, get() keeps
 * the last good value while read() reports the error. The tests write through the service and then
 * compare what the view gives.
 */
#include "core/logic/config/config_key.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/config/config_state.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QStandardPaths>
#include <QVariant>

#include <functional>
#include <optional>

namespace {

using ConfigValuesTest = LogicFixture;

// The value a key has before anything is read, and its type, are the table's.
TEST_F(ConfigValuesTest, EveryKeyStartsAtItsDefaultWithItsType)
{
    // Built alone, without a service or a store, so what it returns can come from nothing but the
    // defaults.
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
    // Observed as a double although the write below passes an integer, since font sizes may have a
    // fraction.
    const Observable<double> &fontSize = configs.state.values.observe(config_key::termFontSize);
    int changes = 0;
    // Connected before the first write, so the count covers the write itself and whatever reloads
    // follow it.
    QObject::connect(&fontSize, &ObservableBase::changed, [&changes] { ++changes; });

    ASSERT_TRUE(isOk(wait([&](auto done) { configs.set(config_key::termFontSize, qint64(20), done); })));
    EXPECT_EQ(fontSize.value(), 20);
    EXPECT_EQ(changes, 1) << "the merge and its reloads do not announce it again";

    // The three ways to write are covered in turn: by typed key, by name, and here below as a
    // whole item. The typed values must follow each of them.
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig(QStringLiteral("term_theme"), QStringLiteral("Nord"), done); })));
    EXPECT_EQ(configs.state.values.get(config_key::termTheme), QStringLiteral("Nord"));
    auto saved = std::make_shared<ConfigItem>();
    saved->name = QStringLiteral("open_sync");
    saved->type = QStringLiteral("switch");
    saved->value = true;
    // Saving a whole item does not refresh the list of settings, so the typed value has to be
    // updated by the write itself.
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.saveConfig(saved, done); })));
    EXPECT_TRUE(configs.state.values.get(config_key::openSync)) << "also without a reload";

    restart();
    // Registered directly, which leaves running the event loop to the test. That makes the moment
    // between construction and loading visible: the callback must not have run yet, and it does
    // once settle() has processed the events.
    ConfigServiceLogic &again = Locator::put<ConfigServiceLogic>();
    bool loaded = false;
    again.whenLoaded([&loaded](Status status) { loaded = status.ok(); });
    EXPECT_FALSE(loaded) << "the collection opens on the event loop";
    settle();
    // Fatal, since before loading the values below would still be the defaults, 16 for the font
    // size.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(again.state.values.get(config_key::termFontSize), 20);
    EXPECT_EQ(again.state.values.get(config_key::termTheme), QStringLiteral("Nord"));
}

TEST_F(ConfigValuesTest, AStoredValueOfAnotherKindLeavesTheValueAsItWas)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    // The write succeeds although the text is no number; the mismatch shows in the typed value,
    // which stays at 0.
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig(QStringLiteral("background_opa"), QStringLiteral("eighty"), done); })));
    // Another key is written afterwards to show that the unreadable row does not hold up updates
    // of the rest.
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.set(config_key::selectCopy, false, done); })));
    EXPECT_EQ(configs.state.values.get(config_key::backgroundOpa), 0);
    EXPECT_FALSE(configs.state.values.get(config_key::selectCopy));
}

// A number is read from any stored number or from text that holds one; an option's id and a
// switch only from their own kind. read() fails while the stored value is of another kind.
TEST_F(ConfigValuesTest, EachKeyReadsTheKindsItTakes)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    const ConfigValues &values = configs.state.values;
    struct Case
    {
        const char *name;
        StoreValue stored;
        // Wrapped as a function because it has to run after the row's write. A value taken while
        // the table is built would predate it.
        std::function<std::optional<QString>()> read;
        std::optional<QString> expected;
    };
    // Turns a typed key into a reader that gives text, so keys of type double, int, bool and
    // QString fit one table. The key is copied into the inner function, which outlives this call.
    const auto text = [&values](auto key) {
        return [&values, key]() -> std::optional<QString> {
            const auto read = values.read(key);
            if (!read)
                return std::nullopt;
            // The conversion gives a common form: the double 17.0 becomes "17" and a bool becomes
            // "false".
            return QVariant::fromValue(read.value()).toString();
        };
    };
    // The order of the rows matters. The sync_time rows store 2 and then two values that are
    // refused, which the check for 2 after the loop relies on, and the last row leaves term_theme
    // holding a number for the error check. A double of 3.0 is refused as an option's id even
    // though it is whole.
    const Case cases[] = {
        {"term_font_size", qint64(17), text(config_key::termFontSize), QStringLiteral("17")},
        {"term_font_size", 18.5, text(config_key::termFontSize), QStringLiteral("18.5")},
        {"term_font_size", QStringLiteral(" 20 "), text(config_key::termFontSize), QStringLiteral("20")},
        {"term_font_size", QStringLiteral("big"), text(config_key::termFontSize), std::nullopt},
        {"term_font_size", qint64(16), text(config_key::termFontSize), QStringLiteral("16")},
        {"sync_time", qint64(2), text(config_key::syncTime), QStringLiteral("2")},
        {"sync_time", QStringLiteral("1"), text(config_key::syncTime), std::nullopt},
        {"sync_time", 3.0, text(config_key::syncTime), std::nullopt},
        {"select_copy", QStringLiteral("true"), text(config_key::selectCopy), std::nullopt},
        {"select_copy", false, text(config_key::selectCopy), QStringLiteral("false")},
        {"term_theme", qint64(1), text(config_key::termTheme), std::nullopt},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The index is added because several rows share a name.
        SCOPED_TRACE(testing::Message() << c.name << " case " << (&c - cases));
        ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig(name, c.stored, done); })));
        EXPECT_EQ(c.read(), c.expected);
    }
    EXPECT_EQ(values.get(config_key::syncTime), 2) << "another kind leaves the last value";
    // The error text names the key, so the message can be traced to a row of the store.
    EXPECT_EQ(values.read(config_key::termTheme).error(), ConfigValues::kOtherKind.arg(QStringLiteral("term_theme")));
}

} // namespace
