/*
 * Checks how passwords, keys and tokens pass through the record codec: clear ones are protected on
 * the next write, ones protected under another key are kept as they are, and ordinary settings are
 * left alone. Tests plant a value in a copy of a sample record, decode it, and then look at both
 * the JSON of the result and the raw fields of what encode writes. The raw fields matter because
 * decoding alone would hide whether a stored value was protected.
 */
#include "core/model/record_adapters.h"
#include "record_codec_fixture.h"
#include "record_samples.h"

#include <vector>

namespace {

// One place where a secret is stored. The index finds it in the record body and the member name
// finds it in the JSON; both must point at the same field.
struct SecretCase
{
    const char *what;
    int typeId;
    std::vector<std::pair<quint8, StoreValue>> setup; // changes to the sample's body
    quint8 index;
    const char *member;
    const char *absent; // the member's JSON value when the secret cannot be read
};

// The absent value differs by field: an unreadable privateKey reads as an empty string, the others
// as null. The backup password needs a setup because the ConfigItem sample is an option with a
// number; it is renamed to syn_pwd, made a text and stripped of its options.
const std::vector<SecretCase> &secretCases()
{
    static const std::vector<SecretCase> cases{
        {"host password", HostModel::typeId, {}, 5, "password", "null"},
        {"private key", CertificateModel::typeId, {}, 3, "privateKey", R"("")"},
        {"key passphrase", CertificateModel::typeId, {}, 4, "privateKeyPassword", "null"},
        {"account password", UserModel::typeId, {}, 3, "pwd", "null"},
        {"account token", UserModel::typeId, {}, 10, "token", "null"},
        {"backup password", ConfigItem::typeId, {{0, "syn_pwd"}, {2, "text"}, {4, nullptr}}, 3, "value", "null"},
    };
    return cases;
}

// The value must already be JSON, quotes included: for the host password, null gives
// "password":null. Tests search for this piece, so the place of the member in the text does not
// matter.
QByteArray member(const SecretCase &c, const QByteArray &json)
{
    return '"' + QByteArray(c.member) + "\":" + json;
}

// A missing field or one of another kind gives a marker text, so a comparison fails with a
// readable message instead of following a null pointer.
QString storedText(const RecordFields &fields, quint8 index)
{
    const StoreValue *value = fields.get(index);
    return value && value->kind() == StoreValue::Kind::Text ? value->toText() : QStringLiteral("(no text)");
}

// A Qt message handler is a plain function and cannot capture anything, so its count has to live
// outside the test.
int g_unreadableWarnings = 0;

void countUnreadableWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.contains("cannot be unprotected"))
        ++g_unreadableWarnings;
}

class SecretFieldsTest : public RecordCodecFixture
{
protected:
    // Works on a copy, since the samples are shared by all tests. The setup goes in first and the
    // secret last, so that the setup cannot overwrite it.
    QByteArray withSecret(const SecretCase &c, const StoreValue &secret) const
    {
        RecordFields body = sampleOf(c.typeId).body;
        for (const auto &[index, value] : c.setup)
            body.set(index, value);
        body.set(c.index, secret);
        return rawRecord(c.typeId, body);
    }
};

// A clear secret from an older file reads as it is and is flagged; the next write protects it.
TEST_F(SecretFieldsTest, ClearSecretsAreFlaggedAndWrittenProtected)
{
    for (const SecretCase &c : secretCases()) {
        SCOPED_TRACE(c.what);
        const StoreValue old = decode(withSecret(c, "s3cret"));
        EXPECT_TRUE(old.record<ModelRecord>()->readWithClearSecret);
        EXPECT_TRUE(jsonOf(old).contains(member(c, R"("s3cret")")));

        const QByteArray rewritten = encode(old);
        EXPECT_TRUE(DataProtection::isProtected(storedText(rawFields(rewritten), c.index)));
        // Looks through all the bytes, not just the one field, to catch a clear copy elsewhere in
        // the record.
        EXPECT_FALSE(rewritten.contains("s3cret"));
        const StoreValue again = decode(rewritten);
        EXPECT_FALSE(again.record<ModelRecord>()->readWithClearSecret);
        EXPECT_TRUE(jsonOf(again).contains(member(c, R"("s3cret")")));

        // An empty secret is no secret: nothing to protect, nothing to write back.
        const StoreValue empty = decode(withSecret(c, ""));
        EXPECT_FALSE(empty.record<ModelRecord>()->readWithClearSecret);
        EXPECT_EQ(storedText(rawFields(encode(empty)), c.index), "");
    }
}

// Uses the same field of the same type as the backup password, under another name. Whether a
// ConfigItem value is protected therefore depends on the item's name.
TEST_F(SecretFieldsTest, OtherSettingsStayInClear)
{
    const StoreValue theme = decode(withSecret(
        {"theme", ConfigItem::typeId, {{0, "term_theme"}, {2, "text"}, {4, nullptr}}, 3, "value", "null"},
        "dracula"));
    EXPECT_FALSE(theme.record<ModelRecord>()->readWithClearSecret);
    EXPECT_EQ(storedText(rawFields(encode(theme)), 3), "dracula");
}

// A secret protected under another key reads as absent, is written back unchanged, and is
// readable again once that key is back; the console hears of it once.
TEST_F(SecretFieldsTest, UnreadableSecretsAreKeptVerbatim)
{
    QTemporaryDir otherKeyFolder;
    const Result<QString> foreign = DataProtection(otherKeyFolder.path()).protect("s3cret");
    ASSERT_TRUE(foreign.ok()) << foreign.error().toStdString();
    // Built on the folder that protected the foreign value, so this registry can read what the
    // fixture's own one cannot.
    const auto otherRegistry = registryFor(otherKeyFolder.path());

    // The count outlives a test run, so it starts from zero here.
    g_unreadableWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countUnreadableWarnings);
    for (const SecretCase &c : secretCases()) {
        SCOPED_TRACE(c.what);
        const StoreValue record = decode(withSecret(c, foreign.value()));
        EXPECT_TRUE(jsonOf(record).contains(member(c, c.absent))) << jsonOf(record).toStdString();
        EXPECT_FALSE(record.record<ModelRecord>()->readWithClearSecret);

        const QByteArray rewritten = encode(record);
        EXPECT_EQ(storedText(rawFields(rewritten), c.index), foreign.value());
        EXPECT_TRUE(jsonOf(decodeWith(*otherRegistry, rewritten)).contains(member(c, R"("s3cret")")));
    }
    // Restored before the final check. The loop uses only EXPECT, so a failed expectation still
    // gets here and later tests keep their console output.
    qInstallMessageHandler(previous);
    // Every case decodes an unreadable secret, yet one warning is expected for all of them
    // together.
    EXPECT_EQ(g_unreadableWarnings, 1);
}

// The protected text kept for writing back must give way once the field is assigned, or the user's
// new password would be lost on saving.
TEST_F(SecretFieldsTest, NewValueReplacesAnUnreadableSecret)
{
    QTemporaryDir otherKeyFolder;
    const Result<QString> foreign = DataProtection(otherKeyFolder.path()).protect("s3cret");
    ASSERT_TRUE(foreign.ok());
    const auto host = decode(withSecret(secretCases().front(), foreign.value())).record<HostModel>();
    host->password = "fresh";
    const auto again = decode(encode(RecordPtr(host))).record<HostModel>();
    EXPECT_EQ(again->password, "fresh");
}

}
