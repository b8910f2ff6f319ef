#include "core/logic/term/shortcut_store.h"

#include "core/logic/config/config_service_logic.h"
#include "core/logic/logic_fixture.h"
#include "support/is_ok.h"

#include <optional>

namespace {

using ShortcutStoreTest = LogicFixture;

// The stored value of the setting, or none when the setting is not stored.
std::optional<StoreValue> storedValue(ConfigServiceLogic &configs)
{
    std::optional<StoreValue> value;
    const Status done = LogicFixture::wait([&](auto finish) {
        configs.loadConfig(QString(ShortcutStore::kSettingName), [&value, finish](Result<ConfigServiceLogic::Ptr> item) {
            if (item && item.value())
                value = item.value()->value;
            finish(item ? Status() : Status::failure(item.error()));
        });
    });
    EXPECT_TRUE(isOk(done));
    return value;
}

void store(ConfigServiceLogic &configs, const QString &text)
{
    ASSERT_TRUE(isOk(LogicFixture::wait([&](auto done) {
        configs.updateConfig(QString(ShortcutStore::kSettingName), text, done);
    })));
}

QString defaultsText()
{
    return QString::fromUtf8(ShortcutModel::listToJson(ShortcutModel::defaults()));
}

ShortcutModel altK()
{
    ShortcutModel made;
    made.name = QStringLiteral("copy");
    made.description = QStringLiteral("复制");
    made.isAltEnabled = true;
    made.targetKey = QStringLiteral("K");
    return made;
}

struct StoredCase
{
    const char *text;
    QList<ShortcutModel> expect;
};

} // namespace

TEST_F(ShortcutStoreTest, FirstStartTakesAndStoresTheDefaults)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    ASSERT_EQ(storedValue(configs), StoreValue(QString()));
    ObservableList<ShortcutModel> bindings;
    int changes = 0;
    bindings.subscribe([&changes] { ++changes; });
    ShortcutStore shortcuts(configs, bindings);
    shortcuts.createShortcutsModel();
    settle();
    EXPECT_EQ(bindings.value(), ShortcutModel::defaults());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedValue(configs), StoreValue(defaultsText()));
}

// Before the settings merge has run the setting is not there yet, and nothing can be written.
TEST_F(ShortcutStoreTest, MissingSettingGivesTheDefaults)
{
    ConfigServiceLogic configs;
    ObservableList<ShortcutModel> bindings;
    std::optional<Status> outcome;
    ShortcutStore shortcuts(configs, bindings);
    shortcuts.createShortcutsModel([&outcome](Status status) { outcome = status; });
    settle();
    ASSERT_TRUE(outcome && isOk(*outcome));
    EXPECT_EQ(bindings.value(), ShortcutModel::defaults());
    EXPECT_EQ(storedValue(configs), std::nullopt);
}

TEST_F(ShortcutStoreTest, StoredListIsUsedAsStored)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    // Spaces and a single binding: neither reformatted nor merged with the defaults.
    const StoredCase cases[] = {
        {R"([ {"name":"copy", "description":"复制", "isAltEnabled":true, "targetKey":"K"} ])", {altK()}},
        {"[]", {}},
    };
    for (const StoredCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        store(configs, text);
        ObservableList<ShortcutModel> bindings;
        ShortcutStore shortcuts(configs, bindings);
        shortcuts.createShortcutsModel();
        settle();
        EXPECT_EQ(bindings.value(), c.expect) << c.text;
        EXPECT_EQ(storedValue(configs), StoreValue(text));
    }
}

TEST_F(ShortcutStoreTest, UnreadableStoredTextIsKeptAndReported)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    const QString texts[] = {
        QStringLiteral("Ctrl+C"),
        QStringLiteral(R"({"name":"copy","description":"d"})"),
        QStringLiteral("[1]"),
        QStringLiteral(R"([{"description":"no name"}])"),
    };
    for (const QString &text : texts) {
        store(configs, text);
        ObservableList<ShortcutModel> bindings;
        ShortcutStore shortcuts(configs, bindings);
        shortcuts.createShortcutsModel();
        settle();
        EXPECT_EQ(bindings.value(), ShortcutModel::defaults()) << text.toStdString();
        EXPECT_EQ(storedValue(configs), StoreValue(text));
        EXPECT_EQ(hookErrors.size(), 1) << text.toStdString();
        hookErrors.clear();
    }
}

TEST_F(ShortcutStoreTest, UpdateReplacesOneBindingAndStoresTheWholeList)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    ObservableList<ShortcutModel> bindings;
    ShortcutStore shortcuts(configs, bindings);
    shortcuts.createShortcutsModel();
    settle();
    int changes = 0;
    bindings.subscribe([&changes] { ++changes; });

    ASSERT_TRUE(isOk(wait([&](auto done) { shortcuts.updateShortcutModel(1, altK(), done); })));
    QList<ShortcutModel> expected = ShortcutModel::defaults();
    expected.replace(1, altK());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bindings.value(), expected);
    EXPECT_EQ(storedValue(configs), StoreValue(QString::fromUtf8(ShortcutModel::listToJson(expected))));

    EXPECT_FALSE(wait([&](auto done) { shortcuts.updateShortcutModel(expected.size(), altK(), done); }).ok());
    EXPECT_EQ(bindings.value(), expected);

    // The change outlives the run.
    restart();
    ObservableList<ShortcutModel> reloaded;
    ShortcutStore again(start<ConfigServiceLogic>(), reloaded);
    again.createShortcutsModel();
    settle();
    EXPECT_EQ(reloaded.value(), expected);
}

TEST_F(ShortcutStoreTest, TheListFollowsTheSettingWhileTheStoreLives)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    ObservableList<ShortcutModel> bindings;
    const QString single = QString::fromUtf8(ShortcutModel::listToJson({altK()}));
    {
        ShortcutStore shortcuts(configs, bindings);
        shortcuts.createShortcutsModel();
        settle();
        ASSERT_EQ(bindings.value(), ShortcutModel::defaults());

        store(configs, single);
        EXPECT_EQ(bindings.value(), QList<ShortcutModel>{altK()});
        store(configs, QStringLiteral("Ctrl+C"));
        EXPECT_EQ(bindings.value(), ShortcutModel::defaults()) << "as a restart would read it";
        EXPECT_EQ(hookErrors.size(), 1);
        hookErrors.clear();
    }
    store(configs, single);
    EXPECT_EQ(bindings.value(), ShortcutModel::defaults()) << "a store that is gone changes nothing";
}
