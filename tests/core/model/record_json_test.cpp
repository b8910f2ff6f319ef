/*
 * Checks how the models read JSON objects: which members may be missing, which defaults they get,
 * and which wrong kinds make the whole read fail. Each table row is a piece of JSON that is
 * parsed, passed through a model's fromJson and turned back into JSON text, in which the expected
 * members are searched. A row with no expected members stands for a failure.
 */
#include "core/model/record_adapters.h"
#include "record_samples.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The members a host cannot do without, with neither braces nor a comma at the end, so a row adds
// another member by starting with a comma.
constexpr char kHostCore[] = R"("id":"h","ipAddress":"a","groupId":"g","username":"u","name":"n",)"
                             R"("connectionType":0,"encoding":"utf-8")";
// The times carry no offset and no Z, which makes them local times.
constexpr char kNoteTimes[] = R"("createdAt":"2024-03-05T14:07:09.000","updatedAt":"2024-03-05T14:07:09.000")";

// The function pointer hides the model type, so rows for different models fit in one table.
struct FromJsonCase
{
    const char *what;
    Result<QByteArray> (*fromJson)(const QJsonObject &);
    QByteArray members;               // the object without its braces
    // An empty list also decides the outcome: the test takes it to mean that fromJson must return
    // an error, so a row that should succeed needs at least one member here.
    std::vector<const char *> expect; // members of the result's JSON form; empty: fromJson fails
};

// Adds the braces and parses the text. A syntax error in a row is reported here, so it is not
// mistaken for a refusal by fromJson, which would otherwise be given an empty object.
QJsonObject objectOf(const QByteArray &members)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('{' + members + '}', &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << members.toStdString();
    return document.object();
}

TEST(RecordJsonTest, FromJsonDefaultsAndRequiredMembers)
{
    // Held as a QByteArray so that the rows can append to it with a plus sign.
    const QByteArray host = kHostCore;
    // The same bad value can end differently: "yesterday" gives null for a host's last connection,
    // which may be null, but fails for a note's creation time. A time with an offset is converted
    // to UTC, so 14:07:09.120+01:00 comes back as 13:07:09.120Z. Numbers must match in kind, so
    // neither "22" nor 22.5 passes as a port. Keys inside extraParams come back sorted, baudRate
    // before comPort, because QJsonObject keeps them in that order.
    const FromJsonCase cases[] = {
        {"host with only its required members", jsonThroughFromJson<HostModel>, host,
         {R"("port":22)", R"("syncStatus":0)", R"("version":1)", R"("connectStatus":0)",
          R"("hostType":0)", R"("password":null)", R"("lastConnection":null)",
          R"("jumpHostIds":null)", R"("extraParams":null)"}},
        {"host connect status as carried", jsonThroughFromJson<HostModel>, host + R"(,"connectStatus":1)",
         {R"("connectStatus":1)"}},
        {"host time that is no date", jsonThroughFromJson<HostModel>, host + R"(,"lastConnection":"yesterday")",
         {R"("lastConnection":null)"}},
        {"host time with an offset", jsonThroughFromJson<HostModel>,
         host + R"(,"lastConnection":"2024-03-05T14:07:09.120+01:00")",
         {R"("lastConnection":"2024-03-05T13:07:09.120Z")"}},
        {"host time that is a number", jsonThroughFromJson<HostModel>, host + R"(,"lastConnection":5)", {}},
        {"host port as text", jsonThroughFromJson<HostModel>, host + R"(,"port":"22")", {}},
        {"host port with a fraction", jsonThroughFromJson<HostModel>, host + R"(,"port":22.5)", {}},
        {"host jump hosts holding a number", jsonThroughFromJson<HostModel>, host + R"(,"jumpHostIds":["a",1])", {}},
        {"host extra params", jsonThroughFromJson<HostModel>, host + R"(,"extraParams":{"comPort":"COM3","baudRate":9600})",
         {R"("extraParams":{"baudRate":9600,"comPort":"COM3"})"}},
        {"host with a null id", jsonThroughFromJson<HostModel>, QByteArray(kHostCore).replace(R"("id":"h")", R"("id":null)"), {}},
        {"group without version", jsonThroughFromJson<GroupModel>,
         R"("id":"g","name":"n","color":"FF000000","syncStatus":0,"hostNum":null)", {}},
        {"group with a null host count", jsonThroughFromJson<GroupModel>,
         R"("id":"g","name":"n","color":"FF000000","syncStatus":0,"version":1,"hostNum":null)",
         {R"("hostNum":null)"}},
        {"key without version", jsonThroughFromJson<CertificateModel>,
         R"("id":"c","name":"n","length":1,"privateKey":"k")", {}},
        {"command with a null group", jsonThroughFromJson<CommandModel>,
         R"("id":"c","name":"n","code":"ls","groupId":null,"createTime":"t","version":1,"syncStatus":0,"share":0)",
         {R"("groupId":null)", R"("codeParams":null)"}},
        {"command params holding a number", jsonThroughFromJson<CommandModel>,
         R"("id":"c","name":"n","code":"ls","codeParams":[1],"createTime":"t","version":1,"syncStatus":0,"share":0)", {}},
        {"command without share", jsonThroughFromJson<CommandModel>,
         R"("id":"c","name":"n","code":"ls","createTime":"t","version":1,"syncStatus":0)", {}},
        {"command group without sync status", jsonThroughFromJson<CommandGroupModel>,
         R"("id":"c","name":"n","createTime":"t","version":1)", {}},
        {"note with only id and times", jsonThroughFromJson<NoteModel>, QByteArray(R"("id":"n",)") + kNoteTimes,
         {R"("title":"")", R"("content":"")", R"("groupId":"")", R"("plainText":"")",
          R"("version":0,"syncStatus":0,"type":0)"}},
        {"note time that is no date", jsonThroughFromJson<NoteModel>,
         R"("id":"n","createdAt":"yesterday","updatedAt":"2024-03-05T14:07:09.000")", {}},
        {"note group without version", jsonThroughFromJson<NoteGroupModel>,
         QByteArray(R"("id":"g",)") + kNoteTimes, {R"("name":"")", R"("syncStatus":0,"version":0)"}},
        {"forward without running flag", jsonThroughFromJson<ForwardModel>,
         R"("uuid":"f","name":"n","hostUUID":"h","type":"0","localIP":"l","localPort":"1","remoteHost":"r","remotePort":"2")",
         {R"("isRunning":false)"}},
        {"forward without local port", jsonThroughFromJson<ForwardModel>,
         R"("uuid":"f","name":"n","hostUUID":"h","type":"0","localIP":"l","remoteHost":"r","remotePort":"2")", {}},
        {"user with null texts", jsonThroughFromJson<UserModel>, R"("id":null,"token":null,"status":1)",
         {R"("id":null)", R"("token":null)", R"("friend":false)"}},
        {"user without status", jsonThroughFromJson<UserModel>, R"("id":"u","friend":true)", {}},
    };
    for (const FromJsonCase &c : cases) {
        // Adds the row's description to each failure message, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.what);
        const Result<QByteArray> json = c.fromJson(objectOf(c.members));
        // Has to be fatal: after a mismatch the result may hold an error, and the loop below would
        // then ask for a value that is not there.
        ASSERT_EQ(json.ok(), !c.expect.empty()) << (json ? json.value().toStdString() : json.error().toStdString());
        // Searches for pieces of the text, so a piece that spans several members, such as version,
        // syncStatus and type of a note, also fixes their order. When a failure was expected, the
        // list is empty and the loop does nothing.
        for (const char *member : c.expect)
            EXPECT_TRUE(json.value().contains(member)) << member << " in " << json.value().toStdString();
    }
}

}
