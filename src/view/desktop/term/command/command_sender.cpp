/*
 * Cleans a command's text and feeds it to terminals as a paste followed by a separate carriage
 * return. Both send methods go through shellText, so the text is cleaned once per terminal.
 */
#include "view/desktop/term/command/command_sender.h"

#include "core/term/terminal_emulator.h"
#include "view/desktop/term/term_state.h"

namespace {
const QString kPasteStart = QStringLiteral("\x1b[200~");
const QString kPasteEnd = QStringLiteral("\x1b[201~");
}

QString CommandSender::shellText(const QString &text)
{
    QString clean = text;
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clean.remove(kPasteStart);
    clean.remove(kPasteEnd);
    // Runs after the markers are removed: dropping ESC first would leave a literal "[200~" behind.
    // A lone CR is dropped too, so "a\rb" becomes "ab".
    clean.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
    return clean;
}

void CommandSender::sendLine(TerminalEmulator &terminal, const QString &text)
{
    terminal.paste(shellText(text));
    terminal.textInput(u"\r");
}

void CommandSender::sendToAll(TermState &state, const QString &text)
{
    for (TermMap *pane : {&state.mainTerms, &state.splitTerms}) {
        for (const QString &id : pane->ids()) {
            if (const TermMap::Ptr session = pane->find(id))
                sendLine(session->terminal, text);
        }
    }
}
