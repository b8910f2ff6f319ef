/*
 * Checks how a reply of the AI service becomes a hint row: the body passes through
 * ApiEnvelope::fromBody(), and AiCommandReply::parse() looks for a tagged JSON object in its text.
 * A reply that does not fit gives no row instead of an error.
 */
#include "core/logic/hint/ai_command_reply.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Building the envelope with QJsonDocument escapes the quotes and line breaks of the text, so the
// inner JSON arrives as one string value and has to be parsed a second time.
QByteArray envelopeWithData(const QString &data)
{
    const QJsonObject envelope{{"success", true}, {"code", "200"}, {"message", ""}, {"data", data}};
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(AiCommandReplyTest, TaggedObjectBecomesTheResultRow)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        // Empty: no row.
        QString command;
        QString description;
    };
    const QString tagged = QStringLiteral("<结果>{\"command\":\"ls -la\",\"description\":\"列出文件\"}</结果>");
    const Case cases[] = {
        {"in the data text", envelopeWithData(tagged), "ls -la", "列出文件"},
        {"with words and blank lines around",
         envelopeWithData("好的：\n<结果>\n  {\"command\": \"df -h\", \"description\": \"磁盘\"}\n</结果>\n其余"), "df -h", "磁盘"},
        {"the first block wins",
         envelopeWithData(tagged + "<结果>{\"command\":\"pwd\",\"description\":\"x\"}</结果>"), "ls -la", "列出文件"},
        {"a plain text body", tagged.toUtf8(), "ls -la", "列出文件"},
        {"no tags", envelopeWithData("{\"command\":\"ls\",\"description\":\"x\"}"), "", ""},
        {"only an opening tag", envelopeWithData("<结果>{\"command\":\"ls\",\"description\":\"x\"}"), "", ""},
        {"not JSON", envelopeWithData("<结果>{command: ls}</结果>"), "", ""},
        {"no description", envelopeWithData("<结果>{\"command\":\"ls\"}</结果>"), "", ""},
        {"a command that is no text", envelopeWithData("<结果>{\"command\":7,\"description\":\"x\"}</结果>"), "", ""},
        {"a command of control characters only", envelopeWithData("<结果>{\"command\":\"\\r\\n\",\"description\":\"x\"}</结果>"), "", ""},
        {"line breaks and escapes are dropped, so nothing runs",
         envelopeWithData("<结果>{\"command\":\"ls\\nrm x\\r\\u001b[2J\\u009b\",\"description\":\"两行\\n命令\"}</结果>"),
         "lsrm x[2J", "两行命令"},
        {"the failure envelope of the service", QByteArrayLiteral("{\"success\":false,\"code\":\"500\",\"message\":\"忙\"}"), "", ""},
    };
    for (const Case &c : cases) {
        const auto row = AiCommandReply::parse(ApiEnvelope::fromBody(c.body));
        // An empty expected command stands for "no row", so the description of such a case is not
        // looked at.
        if (c.command.isEmpty()) {
            EXPECT_FALSE(row) << c.name;
            continue;
        }
        ASSERT_TRUE(row) << c.name;
        // Controls are removed after the JSON escapes are decoded: "ls\nrm x" becomes "lsrm x". Of
        // an escape sequence only the control character goes, so "[2J" stays as text. If nothing
        // remains, there is no row.
        EXPECT_EQ((*row)->command(), c.command) << c.name;
        EXPECT_EQ((*row)->description(), c.description) << c.name;
        EXPECT_EQ((*row)->type(), CommandType::aiRes) << c.name;
    }
}

TEST(AiCommandReplyTest, ControlCharactersOfC0AndC1AndDelAreDropped)
{
    // 0x9f is the last character dropped and 0xa0 the first one kept; the tab goes too. The emoji
    // takes two UTF-16 units, and both must survive.
    const QString text = QString::fromUtf8("a\x01\tb\x7f") + QChar(0x85) + QChar(0x9f) + QChar(0xa0) + QStringLiteral("中😀");
    EXPECT_EQ(AiCommandReply::withoutControls(text), QStringLiteral("ab") + QChar(0xa0) + QStringLiteral("中😀"));
}
