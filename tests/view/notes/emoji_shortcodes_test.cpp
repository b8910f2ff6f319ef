/*
 * Checks the shared table of emoji names and the replacement of :name: in Markdown source. Known
 * names are looked up first; after that each row gives a source text and what replace() must make
 * of it.
 */
#include "view/desktop/notes/widget/emoji_shortcodes.h"

#include <gtest/gtest.h>

namespace {

TEST(EmojiShortcodesTest, TheAssetTableHasTheGitHubNames)
{
    const EmojiShortcodes &table = EmojiShortcodes::shared();
    EXPECT_GT(table.size(), 1000);
    EXPECT_EQ(table.emojiOf(QStringLiteral("smile")), QStringLiteral("😄"));
    EXPECT_EQ(table.emojiOf(QStringLiteral("+1")), QStringLiteral("👍"));
    EXPECT_EQ(table.emojiOf(QStringLiteral("rocket")), QStringLiteral("🚀"));
}

TEST(EmojiShortcodesTest, ReplacesNamesOutsideCodeAndLinks)
{
    // Names are case-sensitive, and unknown ones stay as typed. In "::smile::" only the inner pair
    // is used up, leaving ":😄:". A lone backtick opens no code span, so the name after it is
    // replaced, and a fence of four tildes is not closed by three. Link text is replaced, link
    // targets are not.
    const struct
    {
        const char *markdown;
        const char *expected;
    } cases[] = {
        {":smile:", "😄"},
        {"a :smile: b :+1:", "a 😄 b 👍"},
        {"time 10:30:00 :smile:", "time 10:30:00 😄"},
        {":Smile: :SMILE:", ":Smile: :SMILE:"},
        {":nosuchname:", ":nosuchname:"},
        {"::smile::", ":😄:"},
        {"\\:smile:", "\\:smile:"},
        {"`:smile:` :smile:", "`:smile:` 😄"},
        {"``a `:smile:` b``", "``a `:smile:` b``"},
        {"`open :smile:", "`open 😄"},
        {"```\n:smile:\n```\n:smile:", "```\n:smile:\n```\n😄"},
        {"~~~~md\n:smile:\n~~~\nstill\n~~~~\n:smile:", "~~~~md\n:smile:\n~~~\nstill\n~~~~\n😄"},
        {"[:smile:](https://e.com/:smile:/)", "[😄](https://e.com/:smile:/)"},
        {"<https://e.com/:smile:> :smile:", "<https://e.com/:smile:> 😄"},
        {"see https://e.com/:smile:/x :smile:", "see https://e.com/:smile:/x 😄"},
        {"[ref]: https://e.com/:smile:", "[ref]: https://e.com/:smile:"},
        {"中文:smile:中文", "中文😄中文"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EmojiShortcodes::shared().replace(QString::fromUtf8(c.markdown)).toStdString(), c.expected) << c.markdown;
}

} // namespace
