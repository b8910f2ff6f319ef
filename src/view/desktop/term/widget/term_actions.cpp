/*
 * Maps binding names to actions on a session. run() looks the name up in kEntries and calls the
 * matching member function, which hands the work to the clipboard, TermLogic, AiLogic or the
 * shortcut panel. An object holds just two pointers, so it is cheap to copy into callbacks, but
 * both logics must outlive every copy.
 */
#include "view/desktop/term/widget/term_actions.h"

#include "core/model/shortcut_model.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/term/term_clipboard.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/term_font_setting.h"
#include "view/desktop/term/widget/shortcut_overlay.h"

struct TermActions::Entry
{
    QLatin1StringView name;
    void (TermActions::*act)(TermModel &session) const;
};

// Adding a binding takes a row here and a member function of the same signature; actions that need
// no session leave the parameter unnamed.
const TermActions::Entry TermActions::kEntries[] = {
    {ShortcutModel::kCopy, &TermActions::copy},
    {ShortcutModel::kPaste, &TermActions::paste},
    {ShortcutModel::kOpenHelp, &TermActions::openHelp},
    {ShortcutModel::kAllSelect, &TermActions::allSelect},
    {ShortcutModel::kAi, &TermActions::ai},
    {ShortcutModel::kCopyTerm, &TermActions::copyTerm},
    {ShortcutModel::kNextTerm, &TermActions::nextTerm},
    {ShortcutModel::kPreviousTerm, &TermActions::previousTerm},
    {ShortcutModel::kCloseTerm, &TermActions::closeTerm},
    {ShortcutModel::kFontAddTerm, &TermActions::fontUp},
    {ShortcutModel::kFontMinishTerm, &TermActions::fontDown},
};

TermActions::TermActions(TermLogic &logic, AiLogic &ai)
    : m_logic(&logic), m_ai(&ai)
{
}

void TermActions::run(const QString &name, const std::shared_ptr<TermModel> &session) const
{
    for (const Entry &entry : kEntries) {
        // The session is dereferenced without a test, so callers must pass a non-null pointer when
        // the name matches.
        if (entry.name == name)
            return (this->*entry.act)(*session);
    }
}

void TermActions::selectScreen(TerminalEmulator &term)
{
    // Rows count through the whole buffer. With screenTop() 976, 1000 rows and 80 columns, the
    // selection runs from {976, 0} to {999, 80}, the end column lying one past the last index.
    term.setSelection({term.screenTop(), 0}, {term.totalRows() - 1, term.cols()});
}

void TermActions::ask(const QString &question) const
{
    m_ai->sendMessage(question);
}

// With nothing selected the emulator answers with the whole buffer, scrollback included.
void TermActions::copy(TermModel &session) const
{
    TermClipboard::copy(session.terminal.selectedText());
}

void TermActions::paste(TermModel &session) const
{
    TermClipboard::pasteInto(session.terminal);
}

void TermActions::openHelp(TermModel &) const
{
    ShortcutOverlay::show(nullptr);
}

void TermActions::allSelect(TermModel &session) const
{
    selectScreen(session.terminal);
}

void TermActions::ai(TermModel &session) const
{
    // Tested first because selectedText() without a selection would send the whole buffer as the
    // question.
    if (!session.terminal.selection())
        return m_ai->toggleVisible();
    ask(session.terminal.selectedText());
}

// Always into the main pane, also from the split one.
void TermActions::copyTerm(TermModel &session) const
{
    m_logic->createTerm(session.host, TermState::kMainPane);
}

void TermActions::nextTerm(TermModel &) const
{
    m_logic->switchToNextTerm();
}

void TermActions::previousTerm(TermModel &) const
{
    m_logic->switchToPreviousTerm();
}

void TermActions::closeTerm(TermModel &session) const
{
    // The shared pointer held by run()'s caller keeps the session valid during this call, even if
    // the manager drops its own.
    m_logic->closeTerm(session.id);
}

void TermActions::fontUp(TermModel &) const
{
    TermFontSetting(*m_logic).step(1);
}

void TermActions::fontDown(TermModel &) const
{
    TermFontSetting(*m_logic).step(-1);
}
