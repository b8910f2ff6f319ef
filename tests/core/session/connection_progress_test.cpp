/*
 * Compares each line ConnectionProgress builds with a complete literal, so a change to a colour
 * code, symbol, space or CR LF fails as well as a change of wording.
 */
#include "core/session/connection_progress.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// The texts spelled out here, not taken from the code, so a slip in either shows.
TEST(ConnectionProgressTest, WritesEachStepInItsOwnWords)
{
    struct Case
    {
        QString written;
        QString expected;
    };
    // The label "edge %1" guards the way the text is filled in. With chained arg() calls, the %1
    // brought in by the label would be taken for a placeholder, and the address would land inside
    // the label instead of between the brackets.
    const QList<Case> cases{
        {ConnectionProgress::connecting(), u"Connecting...\r\n"_qs},
        {ConnectionProgress::chainStart(2),
         u"\x1b[36m\u26D3\uFE0F  Establishing connection via 2 jump host(s)...\x1b[0m\r\n"_qs},
        {ConnectionProgress::hopConnecting(1, u"edge %1"_qs, u"10.0.0.1"_qs),
         u"\x1b[33m\U0001F501 Connecting to jump host 1: edge %1 (10.0.0.1)...\x1b[0m\r\n"_qs},
        {ConnectionProgress::hopConnected(3), u"Connected to jump host 3\r\n"_qs},
        {ConnectionProgress::hopAuthenticating(2), u"\x1b[33m\U0001F510 Authenticating jump host 2...\x1b[0m\r\n"_qs},
        {ConnectionProgress::hopAuthenticated(2), u"\x1b[32m\u2705 Jump host 2 authenticated.\x1b[0m\r\n"_qs},
        {ConnectionProgress::targetConnected(),
         u"Connected,Authenticating...\r\n\x1b[33m\U0001F510 Authenticating target host...\x1b[0m\r\n"_qs},
        {ConnectionProgress::targetAuthenticated(), u"\x1b[32m\u2705 Target host authenticated.\x1b[0m\r\n"_qs},
    };
    for (const Case &line : cases)
        EXPECT_EQ(line.written, line.expected) << line.expected.toStdString();
}

} // namespace
