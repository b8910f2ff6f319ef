#include "../model/record_samples.h"
#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "core/storage/binary_writer.h"
#include "core/storage/type_registry.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <functional>
#include <vector>

namespace {

using SecretCleanupTest = LogicFixture;

// One frame as an older version wrote it: the record's fields as they are, secrets in clear.
QByteArray olderFrame(const QString &key, int typeId, const RecordFields &fields)
{
    TypeRegistry registry;
    BinaryWriter writer(registry);
    writer.writeU32(0);
    writer.writeKey(key);
    writer.writeU8(quint8(32 + typeId));
    writer.writeRecordFields(fields);
    writer.patchU32(0, quint32(writer.size() + 4));
    writer.writeU32(quint32(crc32_z(0, reinterpret_cast<const Bytef *>(writer.data()), size_t(writer.size()))));
    return writer.bytes().toByteArray();
}

RecordFields sampleWith(int typeId, std::vector<std::pair<quint8, StoreValue>> changes)
{
    RecordFields fields = sampleOf(typeId).body;
    for (auto &[index, value] : changes)
        fields.set(index, std::move(value));
    return fields;
}

struct OlderFileCase
{
    const char *collection;
    QString key;
    int typeId;
    RecordFields fields;
    QString secret;
    // Starts the repository and gives the secret as it reads in memory.
    std::function<QString(LogicFixture &)> readBack;
};

template <typename Repo>
Repo &started()
{
    Repo &repo = Locator::put<Repo>();
    LogicFixture::settle();
    return repo;
}

std::vector<OlderFileCase> olderFileCases()
{
    return {
        {"hosts", "h-1", HostModel::typeId, sampleWith(HostModel::typeId, {{5, "clear-host-pw"}}), "clear-host-pw",
         [](LogicFixture &) { return started<HostServiceLogic>().getHostById("h-1")->password.value_or(""); }},
        {"certificates", "c-1", CertificateModel::typeId,
         sampleWith(CertificateModel::typeId, {{3, "clear-private-key"}}), "clear-private-key",
         [](LogicFixture &) { return started<CertificateServiceLogic>().getCertificateById("c-1")->privateKey; }},
        {"user", "u-1", UserModel::typeId, sampleWith(UserModel::typeId, {{10, "clear-token"}}), "clear-token",
         [](LogicFixture &) { return started<UserServiceLogic>().token(); }},
        {"configs", "syn_pwd", ConfigItem::typeId,
         sampleWith(ConfigItem::typeId, {{0, "syn_pwd"}, {2, "text"}, {3, "clear-backup-pw"}, {4, nullptr}}),
         "clear-backup-pw",
         [](LogicFixture &) {
             QString value;
             started<ConfigServiceLogic>().loadConfig("syn_pwd", [&value](auto item) {
                 value = item.value()->value.toText();
             });
             LogicFixture::settle();
             return value;
         }},
    };
}

} // namespace

// A clear secret in an older file is written back protected at load, and the file compacted
// so that the clear bytes are gone from it; the secret still reads in clear.
TEST_F(SecretCleanupTest, ClearSecretsFromOlderFilesLeaveTheDisk)
{
    for (const OlderFileCase &c : olderFileCases()) {
        SCOPED_TRACE(c.collection);
        const QString path = dataFile(c.collection);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(olderFrame(c.key, c.typeId, c.fields));
        file.close();
        ASSERT_TRUE(bytesOf(c.collection).contains(c.secret.toUtf8()));

        EXPECT_EQ(c.readBack(*this), c.secret);
        EXPECT_FALSE(bytesOf(c.collection).contains(c.secret.toUtf8()));
        EXPECT_FALSE(QFile::exists(path + QLatin1Char('c'))) << "compaction file left";
        restart();
        EXPECT_EQ(c.readBack(*this), c.secret);
        restart();
    }
}

// Deleting a private key compacts the collection: neither the key's frame nor its deletion
// stays in the file.
TEST_F(SecretCleanupTest, DeletedPrivateKeyLeavesTheFile)
{
    CertificateServiceLogic &keys = start<CertificateServiceLogic>();
    auto kept = std::make_shared<CertificateModel>();
    kept->id = QStringLiteral("kept-key");
    auto gone = std::make_shared<CertificateModel>();
    gone->id = QStringLiteral("gone-key");
    gone->privateKey = QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----");
    for (const auto &key : {kept, gone})
        ASSERT_TRUE(isOk(wait([&](auto done) { keys.addCertificate(key, done); })));
    ASSERT_TRUE(bytesOf("certificates").contains("gone-key"));
    ASSERT_TRUE(isOk(wait([&](auto done) { keys.deleteCertificate("gone-key", done); })));
    EXPECT_FALSE(bytesOf("certificates").contains("gone-key"));
    EXPECT_TRUE(bytesOf("certificates").contains("kept-key"));
    EXPECT_EQ(keys.getCertificateById("gone-key"), nullptr);
}
