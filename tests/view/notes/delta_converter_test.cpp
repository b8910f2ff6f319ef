/*
 * Checks the conversion between Delta JSON, the list of inserts a rich note is stored as, and a
 * QTextDocument. Most of the checks go through three helpers: ops() parses a literal, roundTrip()
 * loads it into a document and reads it back, and text() makes the result comparable. Beyond the
 * round trip, the tests cover list numbering, refused input, the plain text form and what survives
 * a paste from HTML.
 */
#include "view/desktop/notes/widget/delta_converter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "view/desktop/notes/widget/rich_text_edit.h"

#include <gtest/gtest.h>

namespace {

// A literal that fails to parse is reported with its text but does not stop the test: the caller
// goes on with an empty array and its own comparison then fails as well.
QJsonArray ops(const char *json)
{
    const Result<QJsonArray> parsed = DeltaConverter::parse(QString::fromUtf8(json));
    EXPECT_TRUE(parsed.ok()) << json;
    return parsed ? parsed.value() : QJsonArray();
}

QJsonArray roundTrip(const QJsonArray &delta)
{
    // The document is fresh for each call, so an attribute can only come back if the document
    // itself carried it.
    QTextDocument document;
    DeltaConverter::load(document, delta);
    return DeltaConverter::toDelta(document);
}

// Both sides are compared as serialised text, which makes a failure readable. QJsonObject keeps
// its keys sorted, so a literal may name "insert" before "attributes" and still match.
std::string text(const QJsonArray &delta)
{
    return DeltaConverter::toJson(delta).toStdString();
}

TEST(DeltaConverterTest, LoadThenSaveGivesTheSameOperations)
{
    // In a Delta a line's format sits on the newline that ends it. In the code block row the
    // newline inside "x = 1\ny = 2" therefore ends a plain paragraph, and the following "\n\n"
    // makes y = 2 one code line and an empty line the next. In the header row only "Sub", not
    // "body", gets level 3. Attributes the editor has no format for, such as font or align, must
    // come back too.
    const struct
    {
        const char *name;
        const char *delta;
    } cases[] = {
        {"empty", R"([{"insert":"\n"}])"},
        {"bold", R"([{"insert":"a "},{"insert":"bold","attributes":{"bold":true}},{"insert":" b\n"}])"},
        {"inline styles",
         R"([{"insert":"i","attributes":{"italic":true}},{"insert":"u","attributes":{"underline":true}},)"
         R"({"insert":"s","attributes":{"strike":true}},{"insert":"c","attributes":{"code":true}},)"
         R"({"insert":"2","attributes":{"script":"sub"}},{"insert":"3","attributes":{"script":"super","bold":true}},{"insert":"\n"}])"},
        {"header", R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"body\nSub"},{"insert":"\n","attributes":{"header":3}}])"},
        {"ordered nested, numbering continued",
         R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"one.a"},)"
         R"({"insert":"\n","attributes":{"indent":1,"list":"ordered"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}}])"},
        {"bullet nested",
         R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},)"
         R"({"insert":"\n","attributes":{"indent":1,"list":"bullet"}},{"insert":"c"},{"insert":"\n","attributes":{"indent":2,"list":"bullet"}}])"},
        {"check list",
         R"([{"insert":"done"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"todo"},{"insert":"\n","attributes":{"list":"unchecked"}}])"},
        {"list, paragraph, list",
         R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"p\nb"},{"insert":"\n","attributes":{"list":"ordered"}}])"},
        {"empty list lines merge", R"([{"insert":"\n\n","attributes":{"list":"bullet"}}])"},
        {"code block", R"([{"insert":"x = 1\ny = 2"},{"insert":"\n\n","attributes":{"code-block":true}},{"insert":"z"},{"insert":"\n","attributes":{"code-block":"python"}}])"},
        {"blockquote", R"([{"insert":"quoted"},{"insert":"\n","attributes":{"blockquote":true}}])"},
        {"indented paragraph", R"([{"insert":"far"},{"insert":"\n","attributes":{"indent":2}}])"},
        {"link", R"([{"insert":"see "},{"insert":"docs","attributes":{"link":"https://example.com/a?b=1"}},{"insert":"\n"}])"},
        {"colours in both forms",
         R"J([{"insert":"red","attributes":{"color":"#e60000"}},{"insert":"yellow","attributes":{"background":"rgb(255, 235, 59)"}},)J"
         R"({"insert":"named","attributes":{"color":"red"}},{"insert":"\n"}])"},
        {"sizes",
         R"([{"insert":"s","attributes":{"size":"small"}},{"insert":"l","attributes":{"size":"large"}},{"insert":"h","attributes":{"size":"huge"}},{"insert":"\n"}])"},
        {"unknown attributes",
         R"([{"insert":"serif","attributes":{"font":"serif","bold":true}},{"insert":"\n","attributes":{"align":"center","direction":"rtl"}}])"},
        {"embeds",
         R"([{"insert":"pic "},{"insert":{"image":"https://example.com/a.png"},"attributes":{"width":"120"}},)"
         R"({"insert":{"video":"https://example.com/v"}},{"insert":"\n"}])"},
        {"CJK and emoji", R"([{"insert":"中文 😀 text","attributes":{"bold":true}},{"insert":"\n"}])"},
    };
    for (const auto &c : cases) {
        const QJsonArray delta = ops(c.delta);
        // The expected side is the parsed input written out again and not the literal, so only the
        // operations count and not their spacing.
        EXPECT_EQ(text(roundTrip(delta)), text(delta)) << c.name;
    }
}

TEST(DeltaConverterTest, ListsNumberOnAcrossNestedLinesAndRestartBelowShallowerOnes)
{
    QTextDocument document;
    DeltaConverter::load(document, ops(R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
                                       R"({"insert":"a"},{"insert":"\n","attributes":{"indent":1,"list":"ordered"}},)"
                                       R"({"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}},)"
                                       R"({"insert":"b"},{"insert":"\n","attributes":{"indent":1,"list":"ordered"}}])"));
    // The blocks follow the newlines in order: one, a, two, b, with a and b indented by one.
    const QTextBlock one = document.findBlockByNumber(0);
    const QTextBlock a = document.findBlockByNumber(1);
    const QTextBlock two = document.findBlockByNumber(2);
    const QTextBlock b = document.findBlockByNumber(3);
    // This has to stop the test, as the lines below dereference the lists.
    ASSERT_TRUE(one.textList() && a.textList() && two.textList() && b.textList());
    // The nested line a does not end the outer list, so one and two share a single QTextList and
    // two is numbered "2.".
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(two.textList()->itemText(two), QStringLiteral("2."));
    EXPECT_NE(a.textList(), b.textList());
    // The shallower line two lies between a and b, so b opens a list of its own. itemNumber()
    // counts from 0, which makes b the first item again.
    EXPECT_EQ(b.textList()->itemNumber(b), 0);
}

TEST(DeltaConverterTest, RefusesContentThatIsNoListOfInserts)
{
    // In order: no JSON at all, an object without "ops", an operation that is no insert, an insert
    // that is neither text nor an embed, an operation that is no object, and attributes that are
    // no object. One bad operation is enough to refuse the whole content.
    for (const char *content : {"not json", R"({"a":1})", R"([{"retain":3}])", R"([{"insert":5}])", R"([1])",
                                R"([{"insert":"x","attributes":[1]}])"})
        EXPECT_FALSE(DeltaConverter::parse(QString::fromUtf8(content)).ok()) << content;
    // Quill's own object form.
    EXPECT_EQ(DeltaConverter::parse(QStringLiteral(R"({"ops":[{"insert":"a\n"}]})")).value().size(), 1);
}

TEST(DeltaConverterTest, PlainTextJoinsTheTextInserts)
{
    const QJsonArray delta = ops(R"([{"insert":"Hi "},{"insert":"you","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"\nList"},{"insert":"\n","attributes":{"list":"bullet"}}])");
    // The pieces "Hi ", "you", "\nList" and "\n" are joined as they are. The image adds nothing,
    // not even a placeholder, and the bullet leaves no mark.
    EXPECT_EQ(DeltaConverter::plainText(delta), QStringLiteral("Hi you\nList\n"));
}

// What a pasted page may carry beyond a Delta (fonts, tables, sizes in points) stays behind.
TEST(DeltaConverterTest, PastedHtmlKeepsOnlyWhatADeltaHolds)
{
    RichTextEdit edit;
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<h2>Head</h2><p><b>bold</b> <span style=\"font-family:'Comic Sans MS'; font-size:30pt\">plain</span> "
                                "<a href=\"https://example.com\">link</a> <code>x</code></p>"
                                "<ul><li>item</li></ul><table><tr><td>cell</td></tr></table>"));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    edit.paste();
    const QJsonArray saved = DeltaConverter::toDelta(*edit.document());
    // With its font and size gone, the span has no attributes left and merges with the spaces
    // around it into " plain ". The heading and the list item keep their line formats, while the
    // table is reduced to the text of its cell and plain newlines.
    EXPECT_EQ(text(saved), text(ops(R"([{"insert":"Head"},{"insert":"\n","attributes":{"header":2}},)"
                                    R"({"insert":"bold","attributes":{"bold":true}},{"insert":" plain "},)"
                                    R"({"insert":"link","attributes":{"link":"https://example.com"}},{"insert":" "},)"
                                    R"({"insert":"x","attributes":{"code":true}},{"insert":"\nitem"},)"
                                    R"({"insert":"\n","attributes":{"list":"bullet"}},{"insert":"cell\n\n"}])")));
}

} // namespace
