#include "core/ssh/shell_output_queue.h"

#include <gtest/gtest.h>

namespace {

QByteArray joined(const ShellOutputQueue::Taken &taken, bool errorOutput)
{
    QByteArray data;
    for (const ShellOutputQueue::Piece &piece : taken.pieces)
        if (piece.errorOutput == errorOutput)
            data += piece.data;
    return data;
}

TEST(ShellOutputQueueTest, JoinsReadsOfOneStreamAndKeepsTheOrderBetweenStreams)
{
    ShellOutputQueue queue;
    EXPECT_TRUE(queue.push("ab", false));
    EXPECT_FALSE(queue.push("cd", false));
    EXPECT_FALSE(queue.push("E", true));
    EXPECT_FALSE(queue.push("ef", false));

    const ShellOutputQueue::Taken taken = queue.take(1024);
    ASSERT_EQ(taken.pieces.size(), 3u);
    EXPECT_EQ(taken.pieces[0].data, "abcd");
    EXPECT_FALSE(taken.pieces[0].errorOutput);
    EXPECT_EQ(taken.pieces[1].data, "E");
    EXPECT_TRUE(taken.pieces[1].errorOutput);
    EXPECT_EQ(taken.pieces[2].data, "ef");
    EXPECT_FALSE(taken.more);
    // Emptied, so the next read is announced again.
    EXPECT_TRUE(queue.push("g", false));
}

TEST(ShellOutputQueueTest, TakesAtMostTheLimitAndLeavesTheRestInOrder)
{
    struct Case
    {
        qsizetype limit;
        QByteArray output;
        QByteArray errors;
        bool more;
    };
    // The queue holds "abcde", error output "X", then "fgh"; the limit counts both streams.
    const Case cases[] = {
        {3, "abc", "", true},      // inside the first piece
        {5, "abcde", "", true},    // at the end of the first piece
        {7, "abcdef", "X", true},  // inside the last piece
        {9, "abcdefgh", "X", false},
    };
    for (const Case &c : cases) {
        ShellOutputQueue queue;
        queue.push("abcde", false);
        queue.push("X", true);
        queue.push("fgh", false);
        const ShellOutputQueue::Taken first = queue.take(c.limit);
        EXPECT_EQ(joined(first, false), c.output) << c.limit;
        EXPECT_EQ(joined(first, true), c.errors) << c.limit;
        EXPECT_EQ(first.more, c.more) << c.limit;
        const ShellOutputQueue::Taken rest = queue.take(1024);
        EXPECT_EQ(joined(first, false) + joined(rest, false), "abcdefgh") << c.limit;
        EXPECT_EQ(joined(first, true) + joined(rest, true), "X") << c.limit;
        EXPECT_FALSE(rest.more);
    }
}

} // namespace
