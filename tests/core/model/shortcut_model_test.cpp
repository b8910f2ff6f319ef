/*
 * Pins down the JSON form in which keyboard shortcuts are stored. The default list must match a
 * fixed text exactly, lists must come back unchanged after writing and reading, and hand-written
 * texts show what the reader fills in and what it refuses. A refused text yields an error for the
 * whole list, not a shorter list.
 */
#include "core/model/shortcut_model.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The stored form of a first start, byte for byte.
constexpr char kDefaultsText[] =
    R"([{"name":"open_help","description":"打开快捷键说明","isCtrlEnabled":true,"isShiftEnabled":false,)"
    R"("isAltEnabled":false,"targetKey":"F1"},)"
    R"({"name":"copy","description":"复制终端内容","isCtrlEnabled":true,"isShiftEnabled":true,)"
    R"("isAltEnabled":false,"targetKey":"C"},)"
    R"({"name":"paste","description":"粘贴内容到终端","isCtrlEnabled":true,"isShiftEnabled":true,)"
    R"("isAltEnabled":false,"targetKey":"V"},)"
    R"({"name":"all_select","description":"全选终端内容","isCtrlEnabled":true,"isShiftEnabled":true,)"
    R"("isAltEnabled":false,"targetKey":"A"},)"
    R"({"name":"ai","description":"打开Ai助手","isCtrlEnabled":true,"isShiftEnabled":false,)"
    R"("isAltEnabled":false,"targetKey":"R"},)"
    R"({"name":"copy_term","description":"复制当前终端","isCtrlEnabled":true,"isShiftEnabled":false,)"
    R"("isAltEnabled":false,"targetKey":"N"},)"
    R"({"name":"next_term","description":"切换到下一个标签","isCtrlEnabled":false,"isShiftEnabled":false,)"
    R"("isAltEnabled":true,"targetKey":"TAB"},)"
    R"({"name":"previous_term","description":"切换到上一个标签","isCtrlEnabled":false,"isShiftEnabled":false,)"
    R"("isAltEnabled":true,"targetKey":"Q"},)"
    R"({"name":"close_term","description":"关闭当前标签","isCtrlEnabled":true,"isShiftEnabled":false,)"
    R"("isAltEnabled":false,"targetKey":"W"},)"
    R"({"name":"font_add_term","description":"增大字体","isCtrlEnabled":true,"isShiftEnabled":false,)"
    R"("isAltEnabled":false,"targetKey":"="},)"
    R"({"name":"font_miniSh_term","description":"减小字体","isCtrlEnabled":true,"isShiftEnabled":false,)"
    R"("isAltEnabled":false,"targetKey":"-"}])";

// The description carries quotes, a backslash, a slash and non-ASCII text, so every list made from
// these bindings also tests escaping.
ShortcutModel binding(const char *name, bool ctrl, bool shift, bool alt, const char *key)
{
    ShortcutModel made;
    made.name = QString::fromUtf8(name);
    made.description = QStringLiteral("说明 \"引号\" \\ /");
    made.isCtrlEnabled = ctrl;
    made.isShiftEnabled = shift;
    made.isAltEnabled = alt;
    made.targetKey = QString::fromUtf8(key);
    return made;
}

// One text for the reader with its expected outcome. An accepted text is expected to hold exactly
// one binding.
struct ReadCase
{
    const char *what;
    const char *text;
    std::optional<ShortcutModel> expect; // the one binding read; none: reading fails
};

} // namespace

// The comparison is on bytes, so member order, the order of the bindings and the lack of spaces
// all count. Changing a default shortcut means changing the text above as well.
TEST(ShortcutModelTest, DefaultsHaveTheirExactStoredForm)
{
    EXPECT_EQ(ShortcutModel::listToJson(ShortcutModel::defaults()), QByteArray(kDefaultsText));
}

// Reading must return what was written, in the same order. Nothing is sorted, merged or dropped:
// the two equal "copy" bindings both come back, as do the unknown action and the empty key.
TEST(ShortcutModelTest, ListsSurviveTheirStoredForm)
{
    const QList<QList<ShortcutModel>> lists = {
        ShortcutModel::defaults(),
        {},
        // Another order, a duplicate, a binding without a key and texts that need escaping.
        {binding("paste", false, true, true, "Page Up"), binding("copy", true, true, false, "C"),
         binding("copy", true, true, false, "C"), binding("unknown_action", false, false, false, "")},
    };
    for (const QList<ShortcutModel> &list : lists) {
        const Result<QList<ShortcutModel>> read = ShortcutModel::listFromJson(QString::fromUtf8(ShortcutModel::listToJson(list)));
        // Stops before value() is used on a failed read.
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        EXPECT_EQ(read.value(), list);
    }
}

// Name and description are required texts, while the flags and the key may be missing. A null
// counts as missing for the optional members but is refused for the description. A value of the
// wrong type is an error even in an optional member: "yes" is not taken as true, nor 67 as a key.
TEST(ShortcutModelTest, ReadsMissingMembersAndRefusesBadOnes)
{
    // Leaves the flags and the key at the initial values of a new ShortcutModel, which is what the
    // reader must produce when they are missing.
    const ShortcutModel bare = [] {
        ShortcutModel made;
        made.name = QStringLiteral("copy");
        made.description = QStringLiteral("d");
        return made;
    }();
    // Expected from the text with shuffled members; its unknown member "extra" must leave no
    // trace.
    ShortcutModel ctrlOnly = bare;
    ctrlOnly.isCtrlEnabled = true;
    ctrlOnly.targetKey = QStringLiteral("x");

    // The case with the element 1 after a good binding shows that one bad element makes the whole
    // text fail, so the good binding is not returned alone.
    const ReadCase cases[] = {
        {"only name and description", R"([{"name":"copy","description":"d"}])", bare},
        {"no Alt flag and no key", R"([{"name":"copy","description":"d","isCtrlEnabled":true,"isShiftEnabled":false}])",
         [&] { ShortcutModel made = bare; made.isCtrlEnabled = true; return made; }()},
        {"null flags and key read as missing",
         R"([{"name":"copy","description":"d","isShiftEnabled":null,"isAltEnabled":null,"targetKey":null}])", bare},
        {"members in another order, spaces and unknown members",
         R"( [ {"targetKey":"x", "extra":1, "isCtrlEnabled":true, "description":"d", "name":"copy"} ] )", ctrlOnly},
        {"not JSON", "shortcuts", std::nullopt},
        {"empty text", "", std::nullopt},
        {"an object, not an array", R"({"name":"copy","description":"d"})", std::nullopt},
        {"an element that is no object", R"([{"name":"copy","description":"d"},1])", std::nullopt},
        {"no name", R"([{"description":"d"}])", std::nullopt},
        {"a name that is no text", R"([{"name":7,"description":"d"}])", std::nullopt},
        {"a null description", R"([{"name":"copy","description":null}])", std::nullopt},
        {"a flag that is no boolean", R"([{"name":"copy","description":"d","isAltEnabled":"yes"}])", std::nullopt},
        {"a key that is no text", R"([{"name":"copy","description":"d","targetKey":67}])", std::nullopt},
    };
    for (const ReadCase &c : cases) {
        const Result<QList<ShortcutModel>> read = ShortcutModel::listFromJson(QString::fromUtf8(c.text));
        // The outcome must match in both directions: a text that should fail but is read is as
        // much an error as the reverse.
        ASSERT_EQ(read.ok(), c.expect.has_value()) << c.what << ": " << read.error().toStdString();
        // A refused text has no list to compare.
        if (!c.expect)
            continue;
        // Guards front(), which needs a list that is not empty, and catches extra bindings.
        ASSERT_EQ(read.value().size(), 1) << c.what;
        EXPECT_EQ(read.value().front(), *c.expect) << c.what;
    }
}
