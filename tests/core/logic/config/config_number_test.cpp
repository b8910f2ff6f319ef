/*
 * Exercises two helpers of the settings layer on values built in the test, with no store and no
 * event loop. Number parsing is compared with an optional that stays empty when the text is
 * refused, and grouping is checked by folding a flat list of items into named groups.
 */
#include "core/logic/config/config_groups.h"
#include "core/logic/config/config_number.h"

#include <gtest/gtest.h>

TEST(ConfigNumber, ReadsSignedDecimalOrHexadecimalAndNothingElse)
{
    // A leading zero stays decimal, so 012 gives 12 and not 10. Twenty nines exceed qint64, so
    // that text is refused rather than clamped.
    const struct
    {
        const char *text;
        std::optional<qint64> number;
    } cases[] = {
        {"12", 12},     {" 12 ", 12},   {"\t12\n", 12}, {"0x10", 16},   {"0X1f", 31}, {"-3", -3},
        {"+7", 7},      {"-0x10", -16}, {"012", 12},    {"12.5", {}},   {"abc", {}},  {"", {}},
        {"   ", {}},    {"1 2", {}},    {"0x", {}},     {"- 3", {}},    {"--3", {}},  {"12abc", {}},
        {"１２", {}},   {"99999999999999999999", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfigNumber::parse(QString::fromUtf8(c.text)), c.number);
    }
}

TEST(ConfigGroups, KeepsTheOrderOfFirstAppearanceAndHidesMiscellaneous)
{
    QList<std::shared_ptr<ConfigItem>> configs;
    for (const auto &[name, group] : std::initializer_list<std::pair<const char *, const char16_t *>>{
             {"a_new", u"新组"}, {"b", u"通用"}, {"c", u"杂项"}, {"d", u"终端"}, {"e", u"通用"}, {"f", u"杂项"}}) {
        auto item = std::make_shared<ConfigItem>();
        item->name = QString::fromUtf8(name);
        item->group = QString::fromUtf16(group);
        configs.append(item);
    }
    const QList<ConfigGroups::Group> groups = ConfigGroups::of(configs);
    // Six items in four groups leave three: c and f vanish with 杂项, and e joins b in 通用 although d
    // stands between them.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].name, QStringLiteral("新组"));
    EXPECT_EQ(groups[1].name, QStringLiteral("通用"));
    ASSERT_EQ(groups[1].items.size(), 2);
    EXPECT_EQ(groups[1].items[1]->name, QStringLiteral("e"));
    EXPECT_EQ(groups[2].name, QStringLiteral("终端"));
}
