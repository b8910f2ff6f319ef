/*
 * Pins the stored form of the record types by feeding hand-built bodies to the codec and comparing
 * the JSON and the bytes that come out. Most tests start from a shared sample, change a field or
 * two, wrap the fields with rawRecord and decode them, so the reading side is tested without
 * relying on the writing side. The rest cover registration, refusal of a wrong type and the debug
 * texts.
 */
#include "core/model/record_adapters.h"
#include "core/storage/binary_writer.h"
#include "core/storage/store_error.h"
#include "record_codec_fixture.h"
#include "record_samples.h"

#include <QJsonDocument>

#include <optional>

namespace {

// Gives the shared fixture the suite name under which these tests are reported.
class RecordCodecTest : public RecordCodecFixture
{
};

// A hand-written body reads to the hand-written JSON text and is written back byte for byte:
// index, tag, member order and the time forms (UTC with "Z", local without) are pinned. The
// JSON text read through fromJson gives the same members (a QJsonObject has sorted keys, so
// maps inside come back sorted).
TEST_F(RecordCodecTest, SamplesReadWriteAndExchangeExactly)
{
    for (const RecordSample &sample : recordSamples()) {
        SCOPED_TRACE(sample.type);
        const QByteArray bytes = rawRecord(sample.typeId, sample.body);
        const StoreValue record = decode(bytes);
        EXPECT_EQ(jsonOf(record).toStdString(), sample.json.toStdString());
        // Compared as spaced hex text, so a failure shows which byte differs.
        EXPECT_EQ(encode(record).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
        if (!sample.fromJson)
            continue;
        // Some samples have no fromJson function; for those only the binary form is checked.
        const Result<QByteArray> exchanged = sample.fromJson(QJsonDocument::fromJson(sample.json).object());
        ASSERT_TRUE(exchanged.ok()) << exchanged.error().toStdString();
        // Both sides are parsed before they are compared, so the order of members does not count
        // here, unlike in the text comparison above.
        EXPECT_EQ(QJsonDocument::fromJson(exchanged.value()), QJsonDocument::fromJson(sample.json))
            << exchanged.value().toStdString();
    }
}

// Local and UTC times survive the way through JSON into the stored body.
TEST_F(RecordCodecTest, JsonFormReadBackIsWrittenAsTheSameBody)
{
    // The sample is turned from JSON into a model and then encoded. Equal bytes show that a time
    // read from text is stored with the same kind, UTC or local, as in the hand-written body.
    const RecordSample &note = sampleOf(NoteModel::typeId);
    const auto record = NoteModel::fromJson(QJsonDocument::fromJson(note.json).object());
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(encode(RecordPtr(record.value())).toHex(' ').toStdString(),
              rawRecord(note.typeId, note.body).toHex(' ').toStdString());
}

// One change to a sample body and what reading it must give. In stored, an empty optional and a
// null value are different cases: the first removes the field, the second keeps it with null in
// it.
struct FieldCase
{
    const char *what;
    int typeId;
    quint8 index;
    std::optional<StoreValue> stored; // empty: the field is left out
    const char *expected;             // a member of the JSON form; null: the record does not read
};

// Absent and null fields follow each type's rules, and a value of another kind is an error.
TEST_F(RecordCodecTest, FieldRulesOnRead)
{
    // A missing field may read as null, read as a default or be refused, depending on the type and
    // the field. A host without host type gives null, a note without version gives 0, and a host
    // without port does not read. Null and missing can agree, as for the note type, where both
    // give 0.
    const FieldCase cases[] = {
        {"host without jump hosts", 0, 15, {}, R"("jumpHostIds":null)"},
        {"host without host type", 0, 16, {}, R"("hostType":null)"},
        {"host without extra params", 0, 17, {}, R"("extraParams":null)"},
        {"host without last connection", 0, 8, {}, R"("lastConnection":null)"},
        {"host without port", 0, 2, {}, nullptr},
        {"host with a null port", 0, 2, nullptr, nullptr},
        {"host with a floating-point port", 0, 2, 22.0, nullptr},
        {"host with a numeric id", 0, 0, 7, nullptr},
        {"jump hosts as a general list", 0, 15, StoreList{"h-2", "h-3"}, R"("jumpHostIds":["h-2","h-3"])"},
        {"jump hosts holding a number", 0, 15, StoreList{"h-2", 3}, nullptr},
        {"extra params keyed by a number", 0, 17, StoreMap{{1, "COM3"}}, nullptr},
        {"group without host count", 1, 5, {}, R"("hostNum":null)"},
        {"group without version", 1, 4, {}, nullptr},
        {"user without status", 3, 11, {}, nullptr},
        {"user without friend", 3, 13, {}, R"("friend":null)"},
        {"command without params", 4, 3, {}, R"("codeParams":null)"},
        {"command without group", 4, 4, {}, R"("groupId":null)"},
        {"command params holding a text", 4, 3, StoreList{"pid"}, nullptr},
        {"command params as a text list", 4, 3, QStringList{}, nullptr},
        {"setting with a null value", 6, 3, nullptr, R"("value":null)"},
        {"setting with a boolean value", 6, 3, true, R"("value":true)"},
        {"setting options holding a text", 6, 4, StoreList{"粘贴"}, nullptr},
        {"command group without creation time", 8, 5, {}, nullptr},
        {"highlight with a text time", 10, 4, "2024-03-05T14:07:09.120Z", nullptr},
        {"note without plain text", 11, 6, {}, R"("plainText":"")"},
        {"note without sync status", 11, 7, {}, R"("syncStatus":0)"},
        {"note without version", 11, 8, {}, R"("version":0)"},
        {"note without type", 11, 9, {}, R"("type":0)"},
        {"note with a null type", 11, 9, nullptr, R"("type":0)"},
        {"note without creation time", 11, 3, {}, nullptr},
        {"note group without version", 12, 5, {}, R"("version":0)"},
        {"forward without running flag", 13, 8, {}, nullptr},
        {"forward with a numeric running flag", 13, 8, 1, nullptr},
        {"active id without creation text", 14, 3, {}, R"("createAt":null)"},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.what);
        RecordFields body;
        // The sample body is copied without the field under test, which is then set again only if
        // the case stores something. With index 2 and no stored value, the host body keeps its
        // other fields and has no port.
        for (const auto &[index, value] : sampleOf(c.typeId).body.entries()) {
            if (index != c.index)
                body.set(index, value);
        }
        if (c.stored)
            body.set(c.index, *c.stored);
        const QByteArray bytes = rawRecord(c.typeId, body);
        // No expected member means that the body must be refused as a whole, not read with a
        // default in place of the bad field.
        if (!c.expected) {
            EXPECT_THROW(decode(bytes), StoreError);
            continue;
        }
        const StoreValue record = decode(bytes);
        EXPECT_TRUE(jsonOf(record).contains(c.expected)) << jsonOf(record).toStdString();
        // Compares the JSON and not the bytes, because a default filled in while reading may be
        // written as a field that the first body lacked.
        EXPECT_EQ(jsonOf(decode(encode(record))).toStdString(), jsonOf(record).toStdString())
            << "written and read again";
    }
}

TEST_F(RecordCodecTest, UnknownIndicesAreIgnoredAndNotWrittenBack)
{
    RecordFields body = sampleOf(UserModel::typeId).body;
    // Neither 12 nor 40 is an index that the user adapter reads. One is close to the real indices
    // and the other far above them, and their values have different kinds.
    body.set(12, "not a field");
    body.set(40, 5);
    const StoreValue user = decode(rawRecord(UserModel::typeId, body));
    EXPECT_EQ(jsonOf(user).toStdString(), sampleOf(UserModel::typeId).json.toStdString());
    // The count covers the written fields, so an unknown index carried along would raise it above
    // 12.
    EXPECT_EQ(rawFields(encode(user)).entries().size(), 12u);
}

TEST_F(RecordCodecTest, ConnectStatusIsNotStored)
{
    const auto host = decode(rawRecord(HostModel::typeId, sampleOf(HostModel::typeId).body)).record<HostModel>();
    // Set to something other than 0, the value expected after decoding, so a stored status would
    // be noticed.
    host->connectStatus = 2;
    EXPECT_EQ(decode(encode(RecordPtr(host))).record<HostModel>()->connectStatus, 0);
}

TEST_F(RecordCodecTest, SerializerRefusesAnotherRecordTypeBeforeWriting)
{
    BinaryWriter writer(*m_registry);
    // The host adapter is looked up by its tag and called directly, since writeValue would not
    // pair it with a record of another type.
    const TypeAdapter *hosts = m_registry->adapterForTag(32 + HostModel::typeId);
    ASSERT_NE(hosts, nullptr);
    EXPECT_THROW(hosts->write(writer, RecordPtr(std::make_shared<GroupModel>())), StoreError);
    // The type check has to come before the first byte is written; otherwise a refused record
    // would leave a broken piece in the writer's output.
    EXPECT_EQ(writer.size(), 0);
}

TEST_F(RecordCodecTest, RegistersEveryTypeIdButFive)
{
    // Covers ids 0 to 14, that is tags 32 to 46. Tag 37, for id 5, must have no adapter.
    for (int typeId = 0; typeId <= 14; ++typeId)
        EXPECT_EQ(m_registry->adapterForTag(32 + typeId) != nullptr, typeId != 5) << typeId;
    // The fixture has already registered the adapters in this registry, so a second registration
    // must return an error and not replace them silently.
    EXPECT_FALSE(registerRecordAdapters(*m_registry, DataProtection(m_keyFolder.path())).ok());
}

TEST_F(RecordCodecTest, DebugTextsNameTheFieldsButNeverThePassword)
{
    const auto sample = [&](int typeId) { return decode(rawRecord(typeId, sampleOf(typeId).body)); };
    const auto host = sample(HostModel::typeId).record<HostModel>();
    // A recognizable password is set so that the exact comparison fails if it appears anywhere in
    // the debug text.
    host->password = "s3cret";
    EXPECT_EQ(host->toString().toStdString(),
              "HostModel{id: h-1, type: 1, ip: 10.0.0.5, port: 22, user: root, name: web, "
              "connectStatus: 0, extraParams: {\"comPort\":\"COM3\",\"baudRate\":115200}}");
    EXPECT_EQ(sample(ForwardModel::typeId).record<ForwardModel>()->toString().toStdString(),
              "Forward{uuid: f-1, name: db, hostUUID: h-1, type: 0, localIP: 127.0.0.1, localPort: 15432, "
              "remoteHost: db.internal, remotePort: 5432, isRunning: true}");
    EXPECT_EQ(sample(ActiveIdModel::typeId).record<ActiveIdModel>()->toString().toStdString(),
              "ActiveIdModel(id: a-1, objectId: o-1, type: note, createAt: null)");
}

}
