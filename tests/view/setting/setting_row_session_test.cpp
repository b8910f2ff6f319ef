/*
 * Flips the select_copy setting through a SettingRow and checks, by dragging over printed text,
 * whether the clipboard changes. The session is opened once before the loop, so all three cases
 * run against the same live terminal. The row works on the ConfigItem taken from the shared config
 * list.
 */
#include "../term/widget/term_widget_fixture.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/setting/setting_row.h"
#include "view/desktop/setting/toggle_switch.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using SettingRowSessionTest = TermWidgetFixture;

// Scans the shared list by name; null means no such item yet, which is why the test waits on it
// first.
std::shared_ptr<ConfigItem> listed(const QString &name)
{
    for (const std::shared_ptr<ConfigItem> &item : Locator::get<ConfigServiceLogic>().state.configs.value()) {
        if (item->name == name)
            return item;
    }
    return nullptr;
}

} // namespace

// The open session reads the setting when a selection ends, so a switch turned on the page
// counts at the next selection.
TEST_F(SettingRowSessionTest, CopyOnSelectTurnedOffOnThePageStopsCopyingInAnOpenSession)
{
    openLive();
    ASSERT_TRUE(runs(QStringLiteral("echo mark$((3+4))"), QStringLiteral("\nmark7")));
    const std::optional<int> row = rowOf(QStringLiteral("mark7"));
    ASSERT_TRUE(row);
    const struct
    {
        bool on;
        const char *clipboard;
    } cases[] = {{true, "mark7"}, {false, "before"}, {true, "mark7"}};
    ASSERT_TRUE(waitFor([] { return listed(QStringLiteral("select_copy")) != nullptr; }));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.on);
        const std::shared_ptr<ConfigItem> item = listed(QStringLiteral("select_copy"));
        SettingRow settingRow(item);
        auto *toggle = static_cast<ToggleSwitch *>(settingRow.control());
        // A click inverts the switch, so it is clicked just when the state differs from the case.
        if (toggle->isChecked() != c.on)
            toggle->click();
        settle();
        // Without this reset, the "mark7" copied by the first case would still be there in the
        // second.
        setClipboard(QStringLiteral("before"));
        drag({*row, 0}, {*row, 4});
        settle();
        EXPECT_EQ(clipboard(), QString::fromUtf8(c.clipboard));
    }
}
