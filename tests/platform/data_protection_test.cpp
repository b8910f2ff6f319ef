/*
 * Checks that strings sealed by DataProtection come back intact, that altered or foreign sealed
 * values are refused, and that the key file behind them is kept private and replaced when damaged.
 * Each test has its own temporary folder, so a key made in one test is never seen by another. A
 * sealed value is text, a fixed prefix followed by base64, and the tests decode that second part
 * to change single bytes. Further objects built on the same folder play a later run of the
 * program; one on a different folder has a different key.
 */
#include "platform/data_protection.h"
#include "platform/protection_key_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Must match the marker that the class writes. With any other text the altered values would count
// as clear ones, and unprotect would succeed on them.
const QString Prefix = QStringLiteral("ovrant-dp1:");

class DataProtectionTest : public ::testing::Test
{
protected:
    QString keyPath() const { return ProtectionKeyFile::path(folder.path()); }

    QTemporaryDir folder;
    // Declared after folder because members are initialized in that order and this one needs the
    // folder's path.
    DataProtection protection{folder.path()};
};

// Rewrites the sealed bytes behind the prefix, to play an attacker or a damaged file.
QString alterSealed(const QString &stored, const std::function<void(QByteArray &)> &edit)
{
    // The edit works on raw bytes and the result is encoded again, so it is still good base64 and
    // a refusal must come from the contents.
    QByteArray sealed = QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1());
    edit(sealed);
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

TEST_F(DataProtectionTest, RoundTripsAndNeverShowsTheClearText)
{
    // The empty string has to be sealed like any other value. The key sign lies outside the basic
    // plane, so QString stores it as two units that must stay together.
    const QString values[] = {QString(), QStringLiteral("hunter2"), QStringLiteral("пароль 密码 🔑"),
                              QString(5000, QLatin1Char('x'))};
    for (const QString &clear : values) {
        const Result<QString> stored = protection.protect(clear);
        ASSERT_TRUE(stored.ok()) << stored.error().toStdString();
        EXPECT_TRUE(DataProtection::isProtected(stored.value()));
        // Every string contains the empty one, so that value is left out of this check.
        EXPECT_FALSE(!clear.isEmpty() && stored.value().contains(clear));
        const Result<QString> back = protection.unprotect(stored.value());
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(back.value(), clear);
        EXPECT_NE(protection.protect(clear).value(), stored.value()) << "each protection takes a fresh nonce";
    }
}

TEST_F(DataProtectionTest, ClearValuesOfOlderFilesComeBackUnchanged)
{
    // The last two come close to the prefix: one lacks the colon, the other starts with a space.
    // Only an exact match at the very start marks a value as sealed.
    const QString values[] = {QString(), QStringLiteral("hunter2"), QStringLiteral("b3ZyYW50"),
                              QStringLiteral("ovrant-dp1"), QStringLiteral(" ovrant-dp1:x")};
    for (const QString &clear : values) {
        EXPECT_FALSE(DataProtection::isProtected(clear)) << clear.toStdString();
        const Result<QString> back = protection.unprotect(clear);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), clear);
    }
}

TEST_F(DataProtectionTest, RefusesAlteredValues)
{
    const QString stored = protection.protect(QStringLiteral("secret passphrase")).value();
    // The sealed bytes run nonce, ciphertext, tag: byte 0 lies in the nonce, byte 14 in the
    // ciphertext and the last byte in the tag. A length of 27 is too short for nonce and tag
    // together, even with no text between them.
    const struct
    {
        const char *name;
        QString value;
    } cases[] = {
        {"nonce byte flipped", alterSealed(stored, [](QByteArray &b) { b[0] = char(b[0] ^ 1); })},
        {"ciphertext byte flipped", alterSealed(stored, [](QByteArray &b) { b[14] = char(b[14] ^ 0x80); })},
        {"tag byte flipped", alterSealed(stored, [](QByteArray &b) { b[b.size() - 1] = char(b.back() ^ 1); })},
        {"cut short", alterSealed(stored, [](QByteArray &b) { b.chop(1); })},
        {"shorter than nonce and tag", alterSealed(stored, [](QByteArray &b) { b.truncate(27); })},
        {"nothing after the prefix", Prefix},
        {"not base64", Prefix + QStringLiteral("%%%%")},
        {"not latin-1", Prefix + QStringLiteral("密码")},
    };
    for (const auto &c : cases) {
        const Result<QString> back = protection.unprotect(c.value);
        EXPECT_FALSE(back.ok()) << c.name;
        EXPECT_FALSE(back.error().isEmpty()) << c.name;
    }
}

TEST_F(DataProtectionTest, RefusesValuesProtectedUnderAnotherKey)
{
    // The other folder gets a key of its own, so this value is well formed and undamaged and only
    // the key is wrong.
    QTemporaryDir otherFolder;
    const QString stored = DataProtection(otherFolder.path()).protect(QStringLiteral("secret")).value();
    EXPECT_FALSE(protection.unprotect(stored).ok());
}

TEST_F(DataProtectionTest, KeyFileIsPrivateAndReusedByLaterInstances)
{
    // Protecting a value first makes sure that the key file exists before its permissions and size
    // are read.
    const QString stored = protection.protect(QStringLiteral("secret")).value();
    const QFile::Permissions permissions = QFile::permissions(keyPath());
    EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // Together with the check before it, this accepts mode 0600 and turns down 0640 or 0700.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                | QFile::WriteOther | QFile::ExeOther | QFile::ExeOwner));
    EXPECT_EQ(QFileInfo(keyPath()).size(), 32);
    // Hidden files are listed too, so a leftover whose name starts with a dot is counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";

    // A new instance can read the value only if it loads the stored key instead of making another.
    const Result<QString> back = DataProtection(folder.path()).unprotect(stored);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.value(), QStringLiteral("secret"));
}

// A key file cut short is damage, not a lost key: it is kept aside and a new key takes its place,
// under which the secrets sealed before cannot be read.
TEST_F(DataProtectionTest, DamagedKeyFileIsKeptAsideAndReplacedByANewKey)
{
    const QString before = protection.protect(QStringLiteral("secret")).value();
    QFile file(keyPath());
    // Leaves 10 of the 32 bytes, so the file exists but cannot hold a whole key.
    ASSERT_TRUE(file.resize(10));

    const DataProtection later(folder.path());
    const QString copy = later.damagedKeyCopy();
    // The path is escaped because its dots would otherwise match any character.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(keyPath()) + QStringLiteral("\\.damaged-\\d{14}$")).match(copy).hasMatch())
        << copy.toStdString();
    EXPECT_EQ(QFileInfo(copy).size(), 10);
    EXPECT_EQ(QFileInfo(keyPath()).size(), 32);
    EXPECT_FALSE(later.unprotect(before).ok());
    const Result<QString> sealed = later.protect(QStringLiteral("again"));
    ASSERT_TRUE(sealed.ok()) << sealed.error().toStdString();
    // A fresh instance reads the new key from disk, which shows that the replacement was saved and
    // not just held in memory.
    EXPECT_EQ(DataProtection(folder.path()).unprotect(sealed.value()).value(), QStringLiteral("again"));
    // The instance made after the repair finds a sound key, so there is still just one copy.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).size(), 1);
}

TEST_F(DataProtectionTest, KeyFolderIsCreatedWhenMissing)
{
    // Neither level exists yet, so both config and the folder inside it have to be made.
    const QString nested = folder.filePath(QStringLiteral("config/Ovrant"));
    const Result<QString> stored = DataProtection(nested).protect(QStringLiteral("secret"));
    ASSERT_TRUE(stored.ok()) << stored.error().toStdString();
    EXPECT_TRUE(QFile::exists(ProtectionKeyFile::path(nested)));
}
}
