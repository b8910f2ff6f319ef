/*
 * Drives the assistant page as a user would, or edits the message list in its logic directly, and
 * checks the questions asked, the rendered bubbles and the scroll position. Changes to the shared
 * state do not reach the bubbles at once: they are gathered and drawn in a later frame, so tests
 * either force the update with sync() or poll while the event loop runs. Two tests leave the page
 * aside and feed a free-standing Markdown bubble.
 */
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/ai/ai_markdown_bubble.h"
#include "view/desktop/ai/ai_message_entry.h"
#include "view/desktop/ai/ai_message_list.h"
#include "view/desktop/ai/ai_page.h"
#include "support/recording_opener.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Nothing listens there: questions are sent and fail without leaving the machine.
const QUrl kNowhere(QStringLiteral("http://127.0.0.1:9"));

// The page is built on logic, so logic is declared first: members are destroyed in reverse order,
// and the page goes before the state it watches.
class AiPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = std::make_unique<AiPage>(logic);
        page->resize(380, 700);
        page->show();
    }

    // Filters the message list down to the user's own entries, so replies and the entry the list
    // starts with do not count.
    QStringList asked()
    {
        QStringList questions;
        for (const AiMessage &message : logic.state().messages.value())
            if (message.isUser())
                questions.append(message.message);
        return questions;
    }

    // The key is sent straight to the field, so the test does not depend on which widget has the
    // focus.
    void pressEnter(const QString &text)
    {
        page->input()->setText(text);
        QTest::keyClick(page->input(), Qt::Key_Return);
    }

    AiLogic logic{kNowhere};
    std::unique_ptr<AiPage> page;
};

TEST_F(AiPageTest, EnterAsksTheTextAsTypedAndBlanksAskNothing)
{
    // Blank text is refused and stays in the field; it is not cleared as an accepted question is.
    pressEnter(QStringLiteral("   "));
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(page->input()->text(), QStringLiteral("   "));
    // The outer spaces must survive: the text is tested for being blank but not trimmed before it
    // is sent.
    pressEnter(QStringLiteral("  df -h  "));
    EXPECT_EQ(asked(), QStringList{"  df -h  "});
    EXPECT_TRUE(page->input()->text().isEmpty());
    EXPECT_TRUE(logic.state().visible.value());
    EXPECT_EQ(page->input()->placeholderText(), QStringLiteral("请输入您的问题"));
}

TEST_F(AiPageTest, ManyChangesInOneFrameRenderTheChangedBubbleOnce)
{
    AiState &state = logic.state();
    state.messages.append({"ai", ""});
    // Creates the entries now, without waiting for a frame, so that their documents can be
    // watched. The list already held one message, which is why the new answer is at index 1.
    page->messages()->sync();
    AiMessageEntry *first = page->messages()->entries().at(0);
    AiMessageEntry *answer = page->messages()->entries().at(1);
    const QTextDocument *firstDocument = first->bubble()->document();
    int renders = 0;
    QObject::connect(answer->bubble()->document(), &QTextDocument::contentsChanged, [&] { ++renders; });
    int firstRenders = 0;
    QObject::connect(firstDocument, &QTextDocument::contentsChanged, [&] { ++firstRenders; });
    // The loop never returns to the event loop, so all fifty changes fall before the next frame;
    // each makes the text one character longer.
    for (int i = 0; i < 50; ++i)
        state.messages.replace(1, {"ai", state.messages.at(1).message + QStringLiteral("字")});
    // Still empty, because no event has been processed since the changes.
    EXPECT_EQ(answer->message(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer->message().size() == 50; }, 5000));
    // Fifty renders would have changed the document at least fifty times.
    EXPECT_GT(renders, 0);
    // The bound is loose because one render may emit contentsChanged more than once; it only has
    // to be far below fifty.
    EXPECT_LT(renders, 10);
    EXPECT_EQ(firstRenders, 0);
}

TEST_F(AiPageTest, MarkdownSetsCodeInMonospaceAndOpensOnlyWebLinks)
{
    AiMarkdownBubble bubble(Qt::darkGray);
    bubble.setMaxWidth(300);
    bubble.setMarkdownText(QStringLiteral("段落\n\n```bash\nls -la\n```\n\n- 一\n- 二\n"));
    bool sawCode = false;
    // Looks for the block holding the code line, since its position depends on how the paragraph
    // and fence are split into blocks. sawCode makes the test fail when no such block exists.
    for (QTextBlock block = bubble.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() != QStringLiteral("ls -la"))
            continue;
        sawCode = true;
        EXPECT_EQ(block.begin().fragment().charFormat().fontFamilies().toStringList(), QStringList{"monospace"});
    }
    EXPECT_TRUE(sawCode);
    EXPECT_TRUE(bubble.height() > 0 && bubble.width() <= 300);
    QStringList opened;
    // The recorder fills the local list, so it is taken out again below before that list goes out
    // of scope.
    PlatformOpener::replace(std::make_unique<RecordingOpener>(opened));
    // Emits the signal itself instead of clicking, so each scheme reaches the handler whatever the
    // layout; of the four, just the https address may be opened.
    for (const char *url : {"https://example.com/a", "mailto:a@example.com", "file:///etc/passwd", "javascript:alert(1)"})
        emit bubble.anchorClicked(QUrl(QString::fromLatin1(url)));
    PlatformOpener::replace(nullptr);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.com/a")});
}

// The bubble renders a growing text in pieces; fed piece by piece it must read as the whole
// text rendered at once.
TEST_F(AiPageTest, AGrowingAnswerReadsAsTheWholeAnswerRenderedAtOnce)
{
    // Mixes constructs whose meaning depends on later text: a fence with a blank line inside,
    // lists with loose items, a quote and a table.
    const QString answer = QStringLiteral("# 标题\n\n第一段，**粗体**和`代码`。\n\n- 一\n\n- 二\n\n1. 甲\n2. 乙\n\n"
                                          "```bash\nls -la\n\necho done\n```\n\n> 引用\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n结尾\n");
    QTextDocument whole;
    whole.setMarkdown(answer, QTextDocument::MarkdownDialectGitHub);
    AiMarkdownBubble bubble(Qt::darkGray);
    bubble.setMaxWidth(300);
    // Feeds every prefix, one character longer each time, so the bubble also passes through
    // half-typed fences and table rows.
    for (qsizetype size = 1; size <= answer.size(); ++size)
        bubble.setMarkdownText(answer.left(size));
    const QTextDocument &pieces = *bubble.document();
    EXPECT_EQ(pieces.toPlainText(), whole.toPlainText());
    // Fatal on purpose: the loop below tests only the first iterator for its end, so the second
    // must have as many blocks.
    ASSERT_EQ(pieces.blockCount(), whole.blockCount());
    for (QTextBlock a = pieces.begin(), b = whole.begin(); a.isValid(); a = a.next(), b = b.next()) {
        EXPECT_EQ(a.blockFormat().headingLevel(), b.blockFormat().headingLevel()) << a.text().toStdString();
        EXPECT_EQ(a.blockFormat().hasProperty(QTextFormat::BlockCodeFence), b.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            << a.text().toStdString();
        EXPECT_EQ(a.textList() != nullptr, b.textList() != nullptr) << a.text().toStdString();
    }
    // This text does not continue the previous one, so the pieces already rendered must be
    // dropped, not appended to.
    bubble.setMarkdownText(QStringLiteral("重试后的答案"));
    EXPECT_EQ(bubble.document()->toPlainText(), QStringLiteral("重试后的答案"));
}

TEST_F(AiPageTest, AnEventScrollsTheListToItsEnd)
{
    for (int i = 0; i < 30; ++i)
        logic.state().messages.append({"ai", QStringLiteral("第 %1 条消息").arg(i)});
    logic.state().scrollToEnd.refresh();
    QScrollBar *bar = page->messages()->verticalScrollBar();
    // A maximum above zero is required because an empty range would satisfy value == maximum with
    // 0 == 0 before anything is laid out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 5000))
        << bar->value() << " of " << bar->maximum();
}

TEST_F(AiPageTest, APageClosedWithAFramePendingIsNotTouchedAgain)
{
    logic.state().messages.append({"ai", QStringLiteral("待渲染")});
    // Becomes null when the list is destroyed, which proves that it goes with the page.
    QPointer<AiMessageList> list = page->messages();
    page.reset();
    EXPECT_TRUE(list.isNull());
    // The logic outlives the page here, so both calls would reach a destroyed list if it were
    // still subscribed.
    logic.state().messages.replace(1, {"ai", QStringLiteral("之后")});
    logic.state().scrollToEnd.refresh();
    // Three frame lengths give a frame scheduled before the page closed time to fire; the test
    // passes by getting through this wait without a crash.
    QTest::qWait(AiMessageList::kFrameMs * 3);
    SUCCEED();
}

} // namespace
