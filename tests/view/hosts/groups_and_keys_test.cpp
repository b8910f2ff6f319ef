/*
 * Tests the state classes behind the group and certificate tabs without their widgets, from the
 * call that adds or saves a record to what the service then holds. Group changes are read after
 * settling, while certificate changes report through a callback that is waited for. The last test
 * also restarts between steps, so that it checks records as they are read back from storage.
 */
#include "view/desktop/hosts/certificate_content_state.h"
#include "view/desktop/hosts/groups_content_state.h"

#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/certificate/certificate_state.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/group/group_state.h"
#include "hosts_fixture.h"
#include "view/common/color_picker.h"

#include "platform/data_protection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace {

using GroupsAndKeysTest = HostsFixture;

TEST_F(GroupsAndKeysTest, ColourTextsAreUpperCaseArgbBothWays)
{
    // The small value 0x0000000A shows that leading zeros are kept, so the text has eight digits
    // even when alpha is zero.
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
    // `addGroup` is given just a name; the colour comes from `currentColor`, so it has to be set
    // first.
    tab.currentColor.set(0xFFFF0000);
    tab.addGroup(QString());
    settle();
    ASSERT_EQ(groups.state.groups.size(), 1);
    const GroupServiceLogic::Ptr added = groups.state.groups.at(0);
    EXPECT_TRUE(added->name.isEmpty());
    EXPECT_EQ(added->color, QStringLiteral("FFFF0000"));
    EXPECT_EQ(added->version, 1);

    // Changed to differ from the FFFF0000 still in `currentColor`, so the check below proves that
    // `beginEdit` loads the group's own colour.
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
    // The caller makes the id, so the record can be looked up once the store has answered.
    const QString id = CertificateContentState::newId();
    // Empty means that the callback has not run yet, which keeps "no answer" apart from an answer
    // of false.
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

    // Without this reset the next wait would end at once on the answer to the add.
    stored.reset();
    // Four letters and one emoji, which takes a surrogate pair, make 4 + 2 = 6 UTF-16 units,
    // although a reader sees five characters.
    tab.updateCertificate(*added, {QStringLiteral("deploy"), QStringLiteral("ключ🔑"), QStringLiteral("pw")},
                          [&](bool ok) { stored = ok; });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    const CertificateServiceLogic::Ptr edited = keys.getCertificateById(id);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->version, 2);
    EXPECT_EQ(edited->length, 6);
    EXPECT_EQ(edited->privateKeyPassword, QStringLiteral("pw"));
}

// Under a lost or replaced key file the key text and passphrase read as empty; an edit that leaves
// their fields empty stores them back as they were, a newly pasted key replaces both.
TEST_F(GroupsAndKeysTest, EditingAKeyThatCannotBeReadKeepsItsStoredSecrets)
{
    QTemporaryDir otherKey;
    // Protects with the key of a different folder, so the store under test cannot unprotect these
    // texts.
    const DataProtection other(otherKey.path());
    const QString opaqueKey = other.protect(QStringLiteral("old key")).value();
    const QString opaquePassphrase = other.protect(QStringLiteral("old pw")).value();
    // `kept` maps stored field numbers to the protected text that must survive. Two empty fields
    // keep both secrets and the length of 7. A new passphrase alone drops field 4. A new key drops
    // both, even with an empty passphrase. "new key" happens to have 7 characters too, so "a new
    // key" with 9 shows that the length is counted again.
    const struct
    {
        const char *key;
        const char *passphrase;
        std::map<int, QString> kept;
        qint64 length;
    } cases[] = {
        {"", "", {{3, opaqueKey}, {4, opaquePassphrase}}, 7},
        {"", "new pw", {{3, opaqueKey}}, 7},
        {"new key", "", {}, 7},
        {"a new key", "", {}, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        start<CertificateServiceLogic>();
        auto unreadable = std::make_shared<CertificateModel>();
        unreadable->id = QStringLiteral("key-1");
        unreadable->name = QStringLiteral("deploy");
        unreadable->length = 7;
        // As the reader leaves secrets (stored fields 3 and 4) it cannot unprotect.
        unreadable->unreadableSecrets = {{3, opaqueKey}, {4, opaquePassphrase}};
        ASSERT_TRUE(wait([&](StoreBox::Done done) { Locator::get<CertificateServiceLogic>().addCertificate(unreadable, done); }).ok());
        // The service is started again after the restart, so the record edited below is one the
        // reader has produced and not the object built above.
        restart();
        const CertificateServiceLogic::Ptr read = start<CertificateServiceLogic>().getCertificateById(QStringLiteral("key-1"));
        ASSERT_TRUE(read);
        // If either secret were readable here, the edit would not exercise the case under test.
        ASSERT_EQ(read->unreadableSecrets.size(), 2u);

        CertificateContentState tab;
        std::optional<bool> stored;
        tab.updateCertificate(*read, {QStringLiteral("deploy"), QString::fromUtf8(c.key), QString::fromUtf8(c.passphrase)},
                              [&](bool ok) { stored = ok; });
        ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
        restart();
        const CertificateServiceLogic::Ptr saved = start<CertificateServiceLogic>().getCertificateById(QStringLiteral("key-1"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->unreadableSecrets, c.kept);
        // A kept key still reads as empty text; otherwise the pasted key must come back as typed.
        EXPECT_EQ(saved->privateKey, c.kept.count(3) ? QString() : QString::fromUtf8(c.key));
        EXPECT_EQ(saved->length, c.length);
        restart();
    }
}

} // namespace
