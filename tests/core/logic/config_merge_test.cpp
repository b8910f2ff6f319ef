/*
 * Checks what happens to stored settings when they are merged with the table of defaults. A test
 * writes a row through the service, then causes a merge by restarting or by updating a known key,
 * and reads the row back with loaded(). The helpers above the tests build rows and wait for the
 * asynchronous calls. The store outlives restart(), so what one start wrote is what the next one
 * merges.
 */
#include "support/console_capture.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/store_json.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QDir>
#include <QStandardPaths>

#include <functional>
#include <optional>
#include <vector>

namespace {

using ConfigMergeTest = LogicFixture;
using Ptr = ConfigServiceLogic::Ptr;

ConfigOption option(qint64 id, const char *name, const char *tips = nullptr)
{
    ConfigOption made;
    made.id = id;
    made.name = name;
    // Without tips the name is used for both, so option(1, "粘贴", "paste") differs from the table's
    // row in its tips alone.
    made.tips = tips ? tips : name;
    return made;
}

const std::vector<ConfigOption> rightClickOptions = {option(1, "粘贴"), option(2, "打开右键菜单")};

// Leaving out options gives an item with no list at all, which is how the cases model a row stored
// without one.
Ptr setting(const char *name, const char *type, StoreValue value, const char *tips, const char *group,
            std::optional<std::vector<ConfigOption>> options = std::nullopt)
{
    auto item = std::make_shared<ConfigItem>();
    item->name = name;
    item->type = type;
    item->value = std::move(value);
    item->tips = tips;
    item->group = group;
    item->options = std::move(options);
    return item;
}

Ptr rightClick(StoreValue value, std::optional<std::vector<ConfigOption>> options)
{
    return setting("right_click_func", "option", std::move(value), "终端右键点击事件", "终端", std::move(options));
}

// An item without options gives an empty list, so cases with and without options can be compared
// in the same way.
std::vector<qint64> optionIds(const ConfigItem &item)
{
    std::vector<qint64> ids;
    for (const ConfigOption &choice : item.options.value_or(std::vector<ConfigOption>{}))
        ids.push_back(choice.id);
    return ids;
}

// A name that is not stored counts as a successful load with a null pointer, so callers test
// absence with nullptr. A failed load also returns null but fails the expectation below as well.
Ptr loaded(ConfigServiceLogic &configs, const QString &name)
{
    std::optional<Result<Ptr>> result;
    const Status done = LogicFixture::wait([&](auto finish) {
        configs.loadConfig(name, [&result, finish](Result<Ptr> item) {
            result.emplace(std::move(item));
            // Success is reported whatever the load gave, since this wait is about the callback
            // having run. The load's own result is checked afterwards.
            finish({});
        });
    });
    // Non-fatal, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(done.ok() && result && result->ok());
    return result && result->ok() ? result->value() : nullptr;
}

struct MergeCase
{
    const char *what;
    Ptr stored;
    // The merged setting: type, value, tips, group and option ids.
    const char *type;
    StoreValue value;
    const char *tips;
    const char *group;
    std::vector<qint64> options;
};

} // namespace

TEST_F(ConfigMergeTest, FirstStartStoresTheDefaultTable)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    QStringList names;
    for (const Ptr &item : configs.state.configs.value())
        names.append(item->name);
    // The names are expected in byte order, so this checks the sorting as well as the set: syn_pwd
    // precedes sync_time because the underscore sorts below c.
    EXPECT_EQ(names, QStringList({"background_image", "background_opa", "font_family", "font_family_term",
                                  "is_first_run", "is_import_old_data", "open_sync", "right_click_func",
                                  "select_copy", "sftp_auto_follow", "sftp_download_path", "shortcuts",
                                  "syn_pwd", "sync_time", "term_auto_close_menu", "term_auto_open_panel",
                                  "term_auto_start_log", "term_command_tips", "term_font_size", "term_theme"}));
    // Built from the platform's own download folder, so the expectation holds on machines where
    // that folder differs.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    EXPECT_EQ(loaded(configs, "sftp_download_path")->value, QDir(downloads).filePath("OvrantDownload"));
    const Ptr syncTime = loaded(configs, "sync_time");
    EXPECT_EQ(syncTime->value, qint64(1));
    EXPECT_EQ(optionIds(*syncTime), std::vector<qint64>({1, 2, 3}));
    EXPECT_EQ(syncTime->options->at(1).tips, "发生修改时");
    EXPECT_EQ(configs.state.appVersion.value(), "2.1.1");
}

// Each stored setting goes through a merge at the next start.
TEST_F(ConfigMergeTest, MergeKeepsValuesWhileTypeAndOptionsStay)
{
    // The table's default for right_click_func is 2 and the cases store 1, so a kept value and a
    // reset one can be told apart. Any difference in the options, be it an id, a name, the tips or
    // the count, brings back 2 together with the table's options 1 and 2. A sync_time of 3 stored
    // without options falls back to 1 in the same way, and the text "big" in a number row becomes
    // 16.
    const std::vector<MergeCase> cases = {
        {"same options keep the value", rightClick(qint64(1), rightClickOptions), "option", qint64(1),
         "终端右键点击事件", "终端", {1, 2}},
        {"an option id differs", rightClick(qint64(1), {{option(1, "粘贴"), option(3, "打开右键菜单")}}), "option",
         qint64(2), "终端右键点击事件", "终端", {1, 2}},
        {"an option name differs", rightClick(qint64(1), {{option(1, "粘贴"), option(2, "菜单")}}), "option",
         qint64(2), "终端右键点击事件", "终端", {1, 2}},
        {"an option's tips differ", rightClick(qint64(1), {{option(1, "粘贴", "paste"), option(2, "打开右键菜单")}}),
         "option", qint64(2), "终端右键点击事件", "终端", {1, 2}},
        {"fewer options", rightClick(qint64(1), {{option(1, "粘贴")}}), "option", qint64(2), "终端右键点击事件",
         "终端", {1, 2}},
        {"no options stored", setting("sync_time", "option", qint64(3), "云同步自动同步时机", "终端"), "option",
         qint64(1), "云同步自动同步时机", "终端", {1, 2, 3}},
        {"another type", setting("term_font_size", "text", "big", "终端默认字体大小(px)", "终端"), "number",
         qint64(16), "终端默认字体大小(px)", "终端", {}},
        {"new tips, value kept", setting("select_copy", "switch", false, "old label", "终端"), "switch", false,
         "终端选中文本自动复制", "终端", {}},
        {"the stored group stays", setting("term_theme", "text", "dracula", "终端主题", "通用"), "text", "dracula",
         "终端主题", "通用", {}},
        {"options of a row without options stay",
         setting("shortcuts", "text", "[]", "快捷键映射配置", "杂项", rightClickOptions), "text", "[]",
         "快捷键映射配置", "杂项", {1, 2}},
    };
    for (const MergeCase &c : cases) {
        SCOPED_TRACE(c.what);
        ConfigServiceLogic &first = start<ConfigServiceLogic>();
        // Writes the row as given. The restart that follows is needed, since the merge under test
        // belongs to the next start.
        ASSERT_TRUE(isOk(wait([&](auto done) { first.saveConfig(c.stored, done); })));
        restart();
        ConfigServiceLogic &configs = start<ConfigServiceLogic>();
        const Ptr merged = loaded(configs, c.stored->name);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->type, c.type);
        EXPECT_EQ(merged->value, c.value) << StoreJson::debugText(merged->value).toStdString();
        EXPECT_EQ(merged->tips, c.tips);
        EXPECT_EQ(merged->group, c.group);
        EXPECT_EQ(optionIds(*merged), c.options);
        // Ends this round's service before the next round starts its own. Rows saved in earlier
        // rounds remain in the store.
        restart();
    }
}

// A stored key that left the table goes at the next merge, with one console warning; until
// then saveConfig's write is seen by loadConfig but not in configs.
TEST_F(ConfigMergeTest, KeysOutsideTheTableAreDeletedAtTheNextMerge)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    // Taken before the extra row is written, so that both later comparisons show the listed
    // settings neither gaining nor losing a row.
    const qsizetype rows = configs.state.configs.size();
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.saveConfig(setting("legacy", "text", "x", "old", "杂项"), done); })));
    EXPECT_EQ(configs.state.configs.size(), rows);
    EXPECT_NE(loaded(configs, "legacy"), nullptr);

    // Updating an unknown key succeeds but causes no merge, which is why the extra row is still
    // there afterwards.
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig("no_such_key", qint64(1), done); })));
    EXPECT_NE(loaded(configs, "legacy"), nullptr);

    // Created after the earlier writes, so the single line counted below comes from the merge.
    ConsoleCapture console;
    // A known key does cause a merge: the new size is kept and the row outside the table goes in
    // the same step.
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig("term_font_size", qint64(20), done); })));
    EXPECT_EQ(loaded(configs, "legacy"), nullptr);
    EXPECT_EQ(loaded(configs, "term_font_size")->value, qint64(20));
    EXPECT_EQ(configs.state.configs.size(), rows);
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines().first().startsWith("⚠️")) << console.lines().first().toStdString();
    EXPECT_TRUE(console.lines().first().contains("legacy"));
}

TEST_F(ConfigMergeTest, BackupPasswordIsProtectedAtRest)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    ASSERT_TRUE(isOk(wait([&](auto done) { configs.updateConfig("syn_pwd", "hunter2", done); })));
    // Looks at the raw stored bytes, where the plain text must not appear. The load after the
    // restart must give the plain text back, so the stored form has to be reversible.
    EXPECT_FALSE(bytesOf("configs").contains("hunter2"));
    restart();
    EXPECT_EQ(loaded(start<ConfigServiceLogic>(), "syn_pwd")->value, "hunter2");
}
