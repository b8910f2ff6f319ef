#include "view/desktop/hosts/certificate_content_state.h"
#include "view/desktop/hosts/groups_content_state.h"

#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/certificate/certificate_state.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/group/group_state.h"
#include "hosts_fixture.h"
#include "view/common/color_picker.h"

#include <QStringList>

#include <optional>

namespace {

using GroupsAndKeysTest = HostsFixture;

TEST_F(GroupsAndKeysTest, ColourTextsAreUpperCaseArgbBothWays)
{
    const struct
    {
        quint32 argb;
        const char *text;
    } cases[] = {{0xFFFF0000, "FFFF0000"}, {0x0000000A, "0000000A"}, {0xFF2196F3, "FF2196F3"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ColorPicker::hexText(c.argb), QString::fromUtf8(c.text));
        EXPECT_EQ(GroupsContentState::parseColor(QString::fromUtf8(c.text)), c.argb);
    }
    EXPECT_EQ(GroupsContentState::parseColor(QStringLiteral("not a colour")), std::nullopt);
}

TEST_F(GroupsAndKeysTest, GroupDialogsStoreTheNameAsTypedAndThePickedColour)
{
    GroupServiceLogic &groups = start<GroupServiceLogic>();
    GroupsContentState tab;
    EXPECT_EQ(tab.currentColor.value(), ColorPicker::kDefaultColor);
    tab.currentColor.set(0xFFFF0000);
    tab.addGroup(QString());
    settle();
    ASSERT_EQ(groups.state.groups.size(), 1);
    const GroupServiceLogic::Ptr added = groups.state.groups.at(0);
    EXPECT_TRUE(added->name.isEmpty());
    EXPECT_EQ(added->color, QStringLiteral("FFFF0000"));
    EXPECT_EQ(added->version, 1);

    added->color = QStringLiteral("FF00FF00");
    tab.beginEdit(*added);
    EXPECT_EQ(tab.currentColor.value(), 0xFF00FF00);
    tab.saveGroup(*added, QStringLiteral("ops"));
    settle();
    const GroupServiceLogic::Ptr saved = groups.getGroupById(added->id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("ops"));
    EXPECT_EQ(saved->color, QStringLiteral("FF00FF00"));
}

TEST_F(GroupsAndKeysTest, KeysCountUtf16UnitsAndLeaveAnEmptyPassphraseOut)
{
    CertificateServiceLogic &keys = start<CertificateServiceLogic>();
    CertificateContentState tab;
    const QString line(64, QLatin1Char('k'));
    const QString id = CertificateContentState::newId();
    std::optional<bool> stored;
    tab.addCertificate(id, {QStringLiteral("deploy"), QStringList({line, line, line}).join('\n'), QString()},
                       [&](bool ok) { stored = ok; });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    ASSERT_TRUE(*stored);
    const CertificateServiceLogic::Ptr added = keys.getCertificateById(id);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->length, 194);
    EXPECT_FALSE(added->privateKeyPassword.has_value());
    EXPECT_EQ(added->version, 1);

    stored.reset();
    tab.updateCertificate(*added, {QStringLiteral("deploy"), QStringLiteral("ключ🔑"), QStringLiteral("pw")},
                          [&](bool ok) { stored = ok; });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    const CertificateServiceLogic::Ptr edited = keys.getCertificateById(id);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->version, 2);
    EXPECT_EQ(edited->length, 6);
    EXPECT_EQ(edited->privateKeyPassword, QStringLiteral("pw"));
}

} // namespace
