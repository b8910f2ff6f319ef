/*
 * Checks the bytes a paste sends: each case puts text on the application clipboard, pastes it into
 * a fresh emulator and compares what the output callback collected with the expected bytes.
 */
#include "core/term/terminal_emulator.h"
#include "view/desktop/term/term_clipboard.h"
#include "support/term_feed.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

TEST(TermClipboardTest, PasteTurnsWindowsLineEndsIntoLineFeeds)
{
    struct Case
    {
        const char *name;
        QByteArray modes;
        QString clipboard;
        QByteArray sent;
    };
    const Case cases[] = {
        {"plain", {}, QStringLiteral("a\r\nb\r\n"), "a\nb\n"},
        {"bracketed while the shell asked", "\033[?2004h", QStringLiteral("a\r\nb"), "\033[200~a\nb\033[201~"},
        {"an empty clipboard sends nothing", {}, QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TerminalEmulator term(20, 5, 10);
        // Feeding ESC[?2004h beforehand turns bracketed paste on, so the pasted text goes out
        // between ESC[200~ and ESC[201~.
        feedBytes(term, c.modes);
        QByteArray sent;
        term.setOutputCallback([&](QByteArrayView bytes) { sent += bytes.toByteArray(); });
        QApplication::clipboard()->setText(c.clipboard);
        TermClipboard::pasteInto(term);
        EXPECT_EQ(sent, c.sent);
    }
}
