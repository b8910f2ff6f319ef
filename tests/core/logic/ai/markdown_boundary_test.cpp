/*
 * Checks where a Markdown text that is still growing can be cut so that the part before the cut
 * will not change its meaning. MarkdownBoundary::last() returns the last such position at or after
 * a given start, or the start itself if there is none.
 */
#include "core/logic/ai/markdown_boundary.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkdownBoundaryTest, CutsOnlyBeforeNewTopLevelBlocksOutsideFences)
{
    // An empty third column means no cut. "x\n\n12" has none because the number may yet become a
    // list marker such as "12."; once " 个" follows, it is plain text and the cut is made.
    const struct
    {
        const char *name;
        const char *text;
        const char *before; // the text before the last cut
    } cases[] = {
        {"a paragraph after a blank line", "one\n\ntwo", "one\n\n"},
        {"a heading", "# 标题\n\n正文\n\n## 二", "# 标题\n\n正文\n\n"},
        {"not before the next line is known", "one\n\n", ""},
        {"not inside a fence", "```\na\n\nb\n```\n", ""},
        {"after a fence closes", "```bash\nls\n\nx\n```\n\nnext", "```bash\nls\n\nx\n```\n\n"},
        {"a longer fence needs a longer close", "````\n```\n\nin\n````\n\nout", "````\n```\n\nin\n````\n\n"},
        {"tilde fences", "~~~\n\nin\n~~~\n\nout", "~~~\n\nin\n~~~\n\n"},
        {"not between items of a loose list", "- a\n\n- b", ""},
        {"not between ordered items", "1. a\n\n2. b\n\n10) c", ""},
        {"not before an indented continuation", "- a\n\n  more", ""},
        {"after a list that a paragraph ends", "- a\n\n- b\n\nafter", "- a\n\n- b\n\n"},
        {"bold is no bullet", "x\n\n**粗体**", "x\n\n"},
        {"a rule is no bullet", "x\n\n---", "x\n\n"},
        {"a number without its marker yet", "x\n\n12", ""},
        {"a number that is a word", "x\n\n12 个", "x\n\n"},
        {"no blank line at all", "a\nb\nc", ""},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(text.left(MarkdownBoundary::last(text, 0)), QString::fromUtf8(c.before)) << c.name;
    }
}

TEST(MarkdownBoundaryTest, StartsFromAnEarlierCut)
{
    const QString text = QStringLiteral("a\n\nb\n\nc");
    // Offset 3 is the "b" and 6 is the "c". Starting at 6 finds nothing further and gives 6 back.
    EXPECT_EQ(MarkdownBoundary::last(text, 3), 6);
    EXPECT_EQ(MarkdownBoundary::last(text, 6), 6);
}

} // namespace
