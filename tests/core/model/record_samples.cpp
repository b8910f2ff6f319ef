/*
 * Pairs one filled-in record of each listed model type with the JSON text it should turn into, so
 * that tests can check storage and JSON against the same values. makeSamples builds the table,
 * recordSamples keeps it for the life of the process, and sampleOf picks an entry by its storage
 * type id. Both sides are spelled out by hand rather than derived from each other, so a change to
 * a field's number or a member's name has to be made in both places.
 */
#include "record_samples.h"

#include "core/model/record_adapters.h"
#include "record_codec_fixture.h"


namespace {

// Only the day and the milliseconds vary. utc(5, 120) is written to JSON as
// 2024-03-05T14:07:09.120Z, where the closing Z marks the time as UTC.
QDateTime utc(int day, int msec) { return QDateTime(QDate(2024, 3, day), QTime(14, 7, 9, msec), Qt::UTC); }
// The same clock time without a zone mark: local(6, 500) becomes 2024-03-06T14:07:09.500. The
// expected text holds no offset, so it reads the same whatever zone the tests run in.
QDateTime local(int day, int msec) { return QDateTime(QDate(2024, 3, day), QTime(14, 7, 9, msec), Qt::LocalTime); }

// Makes a record to nest inside another record's list. The name also serves as the tips, which is
// why the JSON of option(1, "粘贴") shows that text twice. The result is handed on as the base
// RecordPtr, the form in which a StoreList takes it.
RecordPtr option(qint64 id, const QString &name)
{
    auto record = std::make_shared<ConfigOption>();
    record->id = id;
    record->name = name;
    record->tips = name;
    return record;
}

// The number in front of each value is its storage index, and the JSON follows the order of
// toJson, so the two must not be matched by position. In UserModel the token has index 10 but is
// the fourth member; in NoteModel index 7 is syncStatus and index 8 is version, while the JSON
// names version first. Indexes may have gaps, as from 1 to 5 in CommandGroupModel. A JSON member
// may also have no stored field: HostModel's connectStatus appears as 0 without an entry in the
// body.
std::vector<RecordSample> makeSamples()
{
    // The range counts characters in the command "kill {[$pid]}" and excludes its end: the
    // placeholder opens at 5, is 8 characters long and so ends at 13.
    const StoreMap codeParam{
        {"index", StoreMap{{"start", 5}, {"end", 13}}}, {"content", "{[$pid]}"}, {"paramName", "pid"}};
    // Null, the empty string and zero are used on purpose as different values: a null password
    // must come out as null, an empty privateKey as "". Each entry closes with its JSON reader, or
    // nullptr where the type has none to test.
    return {
        {"HostModel", 0,
         fieldsOf({{0, "h-1"}, {1, "10.0.0.5"}, {2, 22}, {3, "g-1"}, {4, "root"}, {5, nullptr},
                   {6, "web"}, {7, "say \"hi\"\n中文"}, {8, utc(5, 120)}, {9, 3}, {10, 1},
                   {11, "GBK"}, {12, 1}, {13, "c-1"}, {14, 4}, {15, QStringList{"h-2", "h-3"}},
                   {16, 1}, {17, StoreMap{{"comPort", "COM3"}, {"baudRate", 115200}}}}),
         R"({"id":"h-1","ipAddress":"10.0.0.5","port":22,"groupId":"g-1","username":"root",)"
         R"("password":null,"name":"web","remark":"say \"hi\"\n中文",)"
         R"("lastConnection":"2024-03-05T14:07:09.120Z","order":3,"connectionType":1,)"
         R"("encoding":"GBK","syncStatus":1,"certificateId":"c-1","version":4,"connectStatus":0,)"
         R"("jumpHostIds":["h-2","h-3"],"hostType":1,"extraParams":{"comPort":"COM3","baudRate":115200}})",
         jsonThroughFromJson<HostModel>},
        {"GroupModel", 1,
         fieldsOf({{0, "g-1"}, {1, "生产"}, {2, "FF55A9D3"}, {3, 0}, {4, 2}, {5, 7}}),
         R"({"id":"g-1","name":"生产","color":"FF55A9D3","syncStatus":0,"version":2,"hostNum":7})",
         jsonThroughFromJson<GroupModel>},
        {"CertificateModel", 2,
         fieldsOf({{0, "c-1"}, {1, "deploy"}, {2, 0}, {3, ""}, {4, nullptr}, {5, 1}}),
         R"({"id":"c-1","name":"deploy","length":0,"privateKey":"","privateKeyPassword":null,"version":1})",
         jsonThroughFromJson<CertificateModel>},
        {"UserModel", 3,
         fieldsOf({{1, "u-1"}, {2, "alice"}, {3, nullptr}, {4, "a@example.com"},
                   {5, "2024-01-02 03:04:05"}, {6, "127.0.0.1"}, {7, "desktop"}, {8, "p-1"},
                   {9, "st-1"}, {10, nullptr}, {11, 1}, {13, true}}),
         R"({"id":"u-1","name":"alice","pwd":null,"token":null,"email":"a@example.com",)"
         R"("createAt":"2024-01-02 03:04:05","regIp":"127.0.0.1","source":"desktop",)"
         R"("personId":"p-1","shareToken":"st-1","status":1,"friend":true})",
         jsonThroughFromJson<UserModel>},
        {"CommandModel", 4,
         fieldsOf({{0, "cmd-1"}, {1, "kill"}, {2, "kill {[$pid]}"}, {3, StoreList{codeParam}},
                   {4, "cg-1"}, {5, "2024-03-05 14:07:09"}, {6, 1}, {7, 0}, {8, 1}}),
         R"({"id":"cmd-1","name":"kill","code":"kill {[$pid]}","codeParams":[{"index":{"start":5,"end":13},)"
         R"("content":"{[$pid]}","paramName":"pid"}],"groupId":"cg-1","createTime":"2024-03-05 14:07:09",)"
         R"("version":1,"syncStatus":0,"share":1})",
         jsonThroughFromJson<CommandModel>},
        {"ConfigItem", 6,
         fieldsOf({{0, "right_click_func"}, {1, "终端右键点击事件"}, {2, "option"}, {3, 2},
                   {4, StoreList{option(1, "粘贴"), option(2, "打开右键菜单")}}, {5, "终端"}}),
         R"({"name":"right_click_func","tips":"终端右键点击事件","type":"option","value":2,)"
         R"("options":[{"id":1,"name":"粘贴","tips":"粘贴"},{"id":2,"name":"打开右键菜单","tips":"打开右键菜单"}],)"
         R"("group":"终端"})",
         nullptr},
        {"ConfigOption", 7, fieldsOf({{0, 1}, {1, "粘贴"}, {2, "粘贴"}}),
         R"({"id":1,"name":"粘贴","tips":"粘贴"})", nullptr},
        {"CommandGroupModel", 8,
         fieldsOf({{0, "cg-1"}, {1, "docker"}, {5, "2024-03-05 14:07:09"}, {6, 2}, {7, 1}}),
         R"({"id":"cg-1","name":"docker","createTime":"2024-03-05 14:07:09","version":2,"syncStatus":1})",
         jsonThroughFromJson<CommandGroupModel>},
        {"ActiveStatusModel", 9, fieldsOf({{0, "1"}, {1, "n-7"}, {2, nullptr}}),
         R"({"id":"1","noticeRead":"n-7","skipVersion":null})", nullptr},
        {"HighlightModel", 10,
         fieldsOf({{0, "hl-1"}, {1, "errors"}, {2, "error|fail"}, {3, "#55A9D3"}, {4, utc(5, 120)}}),
         R"({"id":"hl-1","name":"errors","regex":"error|fail","color":"#55A9D3",)"
         R"("createdAt":"2024-03-05T14:07:09.120Z"})",
         nullptr},
        {"NoteModel", 11,
         fieldsOf({{0, "n-1"}, {1, "todo"}, {2, "# todo"}, {3, local(5, 0)}, {4, local(6, 500)},
                   {5, "ng-1"}, {6, "todo"}, {7, 1}, {8, 3}, {9, 1}}),
         R"({"id":"n-1","title":"todo","content":"# todo","createdAt":"2024-03-05T14:07:09.000",)"
         R"("updatedAt":"2024-03-06T14:07:09.500","groupId":"ng-1","plainText":"todo","version":3,)"
         R"("syncStatus":1,"type":1})",
         jsonThroughFromJson<NoteModel>},
        {"NoteGroupModel", 12,
         fieldsOf({{0, "ng-1"}, {1, "work"}, {2, local(5, 0)}, {3, utc(5, 0)}, {4, 0}, {5, 2}}),
         R"({"id":"ng-1","name":"work","createdAt":"2024-03-05T14:07:09.000",)"
         R"("updatedAt":"2024-03-05T14:07:09.000Z","syncStatus":0,"version":2})",
         jsonThroughFromJson<NoteGroupModel>},
        {"ForwardModel", 13,
         fieldsOf({{0, "f-1"}, {1, "db"}, {2, "h-1"}, {3, "0"}, {4, "127.0.0.1"}, {5, "15432"},
                   {6, "db.internal"}, {7, "5432"}, {8, true}}),
         R"({"uuid":"f-1","name":"db","hostUUID":"h-1","type":"0","localIP":"127.0.0.1",)"
         R"("localPort":"15432","remoteHost":"db.internal","remotePort":"5432","isRunning":true})",
         jsonThroughFromJson<ForwardModel>},
        {"ActiveIdModel", 14, fieldsOf({{0, "a-1"}, {1, "o-1"}, {2, "note"}, {3, nullptr}}),
         R"({"id":"a-1","objectId":"o-1","type":"note","createAt":null})", nullptr},
    };
}

}

// The table is built on the first call and shared by every later one. References into it stay
// valid until the program ends, and a test that wants other values has to change a copy.
const std::vector<RecordSample> &recordSamples()
{
    static const std::vector<RecordSample> samples = makeSamples();
    return samples;
}

// Searches by the stored type id, not by the position in the table. The two differ from ConfigItem
// on, since id 5 has no entry: it has id 6 but stands sixth, at position 5.
const RecordSample &sampleOf(int typeId)
{
    for (const RecordSample &sample : recordSamples()) {
        if (sample.typeId == typeId)
            return sample;
    }
    // An id without a sample, such as 5, ends here, so the calling test stops instead of going on
    // with a wrong record.
    throw std::logic_error("no sample of that type");
}
