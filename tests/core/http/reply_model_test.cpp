/*
 * Checks how five models of service replies read JSON and write it back. Each test starts from a
 * complete sample object, changes or removes a member with with(), and passes the result to the
 * model's fromJson(). The first test only asks whether reading succeeds; the others take the value
 * out and look at defaults, JSON text and toString(). The samples are shared constants, so a
 * change to one shifts the expectations of several tests.
 */
#include "core/model/command_market_class_model.h"
#include "core/model/command_market_model.h"
#include "core/model/friend.h"
#include "core/model/qr_code_model.h"
#include "core/model/syn_v2.h"

#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the object by value, so the shared sample stays as it is and calls can be nested to change
// two members. An undefined value removes the key, whereas a null value keeps the key with null in
// it; the models are tested with both.
QJsonObject with(QJsonObject json, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

// Walks the pairs of toJson() in the order the model wrote them. A QJsonObject would not do here,
// since it sorts its keys: the QR code sample would give id, name, state, type, url whatever the
// model did.
template <typename T>
QStringList keysOf(const T &record)
{
    QStringList keys;
    for (const auto &member : record.toJson())
        keys << member.first;
    return keys;
}

// Goes through OrderedJson rather than QJsonDocument, so the text shows the model's own member
// order.
template <typename T>
QString textOf(const T &record)
{
    return QString::fromUtf8(OrderedJson(record.toJson()).toText());
}

const QJsonObject kQrCode{{"id", 1}, {"name", "QQ"}, {"url", ""}, {"type", 2}, {"state", 1}};
const QJsonObject kFriend{{"id", 3},        {"name", "n"},        {"description", "d"}, {"svgBlack", "b"},
                          {"svgWhite", "w"}, {"url", "https://x"}, {"state", 1},       {"sort", 4}};
const QJsonObject kSynV2{{"id", "s1"},
                         {"userId", 1001},
                         {"content", "enc"},
                         {"createAt", "2024-05-01T10:00:00.000Z"},
                         {"numberContent", "{\"hosts\":1}"}};
const QJsonObject kClass{{"id", 5}, {"name", "网络"}, {"sort", 1}, {"createTime", "t"}, {"updateTime", "u"}, {"userId", 9}};
// The content holds {{p}} as plain text, and it is expected back unchanged in the text form.
const QJsonObject kCommand{
    {"id", "c1"},         {"parentId", 0},       {"userId", 7},     {"classId", 5},         {"title", "t"},
    {"remark", "r"},      {"content", "ls {{p}}"}, {"share", 1},    {"score", 2},           {"useNum", 3},
    {"likeNum", 4},       {"createTime", "ct"},  {"updateTime", "ut"}, {"deleted", 0},     {"commandClassName", "网络"},
    {"myself", true},     {"use", false},        {"like", false},   {"userName", "alice"}, {"syncCommandId", "local-1"},
};

// One change to a valid reply and whether the model still reads it.
struct Case
{
    const char *name;
    std::function<bool(const QJsonObject &)> reads;
    QJsonObject json;
    bool readable;
};

// Hides the model type behind one function signature, so that a single table can hold cases for
// different models. Only the success of the read is kept, and the value is dropped.
template <typename T>
std::function<bool(const QJsonObject &)> reader()
{
    return [](const QJsonObject &json) { return T::fromJson(json).ok(); };
}

}

TEST(ReplyModelTest, RequiredMembersAndTheirKindsDecideWhetherARecordReads)
{
    const QJsonValue absent = QJsonValue::Undefined;
    // The rows pin three rules. A required member must be there, so a QR code without url fails.
    // Its kind must match without conversion: the text "2" is no number, the text "true" is no
    // boolean, and 1.5 is no whole id. An optional member may be null, as with a partner's sort or
    // a command's userId, but a category's userId given as the text "9" still fails.
    const Case cases[] = {
        {"QR code", reader<QRCodeModel>(), kQrCode, true},
        {"QR code without url", reader<QRCodeModel>(), with(kQrCode, "url", absent), false},
        {"QR code with a text type", reader<QRCodeModel>(), with(kQrCode, "type", "2"), false},
        {"QR code with a fractional id", reader<QRCodeModel>(), with(kQrCode, "id", 1.5), false},
        {"partner without sort", reader<Friend>(), with(kFriend, "sort", absent), true},
        {"partner with null sort", reader<Friend>(), with(kFriend, "sort", QJsonValue::Null), true},
        {"partner without state", reader<Friend>(), with(kFriend, "state", absent), false},
        {"partner without svgWhite", reader<Friend>(), with(kFriend, "svgWhite", absent), false},
        {"backup with null content", reader<SynV2>(), with(kSynV2, "content", QJsonValue::Null), true},
        {"backup without numberContent", reader<SynV2>(), with(kSynV2, "numberContent", absent), false},
        {"backup with an unreadable time", reader<SynV2>(), with(kSynV2, "createAt", "yesterday"), false},
        {"backup without userId", reader<SynV2>(), with(kSynV2, "userId", absent), false},
        {"category", reader<CommandMarketClassModel>(), kClass, true},
        {"category with null userId", reader<CommandMarketClassModel>(), with(kClass, "userId", QJsonValue::Null), true},
        {"category with a text userId", reader<CommandMarketClassModel>(), with(kClass, "userId", "9"), false},
        {"category without sort", reader<CommandMarketClassModel>(), with(kClass, "sort", absent), false},
        {"category without updateTime", reader<CommandMarketClassModel>(), with(kClass, "updateTime", absent), false},
        {"category without name", reader<CommandMarketClassModel>(), with(kClass, "name", absent), false},
        {"command without title and remark", reader<CommandMarketModel>(),
         with(with(kCommand, "title", absent), "remark", QJsonValue::Null), true},
        {"command with null userId", reader<CommandMarketModel>(), with(kCommand, "userId", QJsonValue::Null), true},
        {"command without syncCommandId", reader<CommandMarketModel>(), with(kCommand, "syncCommandId", absent), false},
        {"command with a text myself", reader<CommandMarketModel>(), with(kCommand, "myself", "true"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.reads(c.json), c.readable) << c.name;
}

TEST(ReplyModelTest, DefaultsFillWhatTheServiceLeftOut)
{
    // A null sort reads as 0, the same result the next test gets from a sort that is absent.
    const Friend partner = Friend::fromJson(with(kFriend, "sort", QJsonValue::Null)).value();
    EXPECT_EQ(partner.sort, 0);
    const SynV2 backup = SynV2::fromJson(with(kSynV2, "content", QJsonValue::Undefined)).value();
    EXPECT_EQ(backup.content, QString());
    // The trailing Z in the sample makes the time 10:00 UTC, so the expected value is built in UTC
    // and the result does not depend on the time zone of the machine.
    EXPECT_EQ(backup.createAt, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    // Two members are null at once: the number falls back to 0 and the text to an empty string,
    // and the record still reads.
    const CommandMarketModel command =
        CommandMarketModel::fromJson(with(with(kCommand, "userId", QJsonValue::Null), "title", QJsonValue::Null)).value();
    EXPECT_EQ(command.userId, 0);
    EXPECT_EQ(command.title, QString());
    const CommandMarketClassModel category = CommandMarketClassModel::fromJson(kClass).value();
    EXPECT_EQ(category.id, 5);
    EXPECT_EQ(category.name, "网络");
}

TEST(ReplyModelTest, JsonFormsKeepTheirKeyOrder)
{
    EXPECT_EQ(keysOf(QRCodeModel::fromJson(kQrCode).value()), QStringList({"id", "name", "url", "type", "state"}));
    // The sample is read without sort, yet the output has "sort":0 at the end: a default is
    // written out like a received value.
    EXPECT_EQ(textOf(Friend::fromJson(with(kFriend, "sort", QJsonValue::Undefined)).value()),
              R"({"id":3,"name":"n","description":"d","svgBlack":"b","svgWhite":"w","url":"https://x","state":1,"sort":0})");
    // numberContent is a string that happens to hold JSON, so its inner quotes are escaped again
    // instead of becoming a nested object. The time keeps its three millisecond digits and the Z.
    EXPECT_EQ(textOf(SynV2::fromJson(kSynV2).value()),
              R"({"id":"s1","userId":1001,"content":"enc","createAt":"2024-05-01T10:00:00.000Z","numberContent":"{\"hosts\":1}"})");
}

TEST(ReplyModelTest, TextFormsListTheFieldsInOrder)
{
    // Unlike the JSON form, this text neither quotes nor escapes values, so numberContent appears
    // with its bare inner quotes.
    EXPECT_EQ(SynV2::fromJson(kSynV2).value().toString(),
              R"(SynV2{id: s1, userId: 1001, content: enc, createAt: 2024-05-01T10:00:00.000Z, numberContent: {"hosts":1}})");
    // A placeholder-like text in one field must not be filled with another field's value.
    const CommandMarketModel command = CommandMarketModel::fromJson(with(kCommand, "title", "%10 %19")).value();
    // The text lists 19 fields, so %10 and %19 are numbers that a chain of QString::arg() calls
    // could take for its own markers. The expected title is still "%10 %19". syncCommandId,
    // although required for reading, is not part of this text.
    EXPECT_EQ(command.toString(),
              "CommandMarketModel{id: c1, parentId: 0, userId: 7, classId: 5, title: %10 %19, remark: r, "
              "content: ls {{p}}, share: 1, score: 2, useNum: 3, likeNum: 4, createTime: ct, updateTime: ut, "
              "deleted: 0, commandClassName: 网络, myself: true, use: false, like: false, userName: alice}");
}
