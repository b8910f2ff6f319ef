/*
 * Moves plain text between the terminal and the system's clipboard or selection; both paste entry
 * points end in paste, which evens out line ends. Without a selection, select and
 * pasteSelectionInto do nothing.
 */
#include "view/desktop/term/term_clipboard.h"

#include "core/term/terminal_emulator.h"

#include <QClipboard>
#include <QGuiApplication>

void TermClipboard::copy(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void TermClipboard::select(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void TermClipboard::pasteInto(TerminalEmulator &term)
{
    paste(term, QGuiApplication::clipboard()->text());
}

void TermClipboard::pasteSelectionInto(TerminalEmulator &term)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        paste(term, clipboard->text(QClipboard::Selection));
}

void TermClipboard::paste(TerminalEmulator &term, QString text)
{
    if (text.isEmpty())
        return;
    // Only whole pairs change: "a\r\nb" becomes "a\nb", while a lone "\r" passes through as it is.
    term.paste(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
