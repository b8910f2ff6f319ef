#pragma once

#include "view/desktop/term/widget/term_font_setting.h"

#include <QString>

#include <functional>
#include <memory>

class AiLogic;
class TermLogic;
class TermModel;
class TerminalEmulator;

// What the terminal's key bindings do, by binding name. Works on the session manager, the
// clipboard and the assistant only, so an action runs to its end when the view that started it
// is gone; the view hears of a new font through the callback.
class TermActions
{
public:
    using Restyle = TermFontSetting::Applied;

    TermActions(TermLogic &logic, AiLogic &ai);

    // A name no action has does nothing.
    void run(const QString &name, const std::shared_ptr<TermModel> &session, const Restyle &restyle) const;

    // From column 0 of the screen's first row to the end of its last: no scrollback.
    static void selectScreen(TerminalEmulator &term);
    // The question goes with the panel opening.
    void ask(const QString &question) const;

private:
    struct Entry;
    static const Entry kEntries[];

    void copy(TermModel &session, const Restyle &) const;
    void paste(TermModel &session, const Restyle &) const;
    void openHelp(TermModel &, const Restyle &) const;
    void allSelect(TermModel &session, const Restyle &) const;
    void ai(TermModel &session, const Restyle &) const;
    void copyTerm(TermModel &session, const Restyle &) const;
    void nextTerm(TermModel &, const Restyle &) const;
    void previousTerm(TermModel &, const Restyle &) const;
    void closeTerm(TermModel &session, const Restyle &) const;
    void fontUp(TermModel &, const Restyle &restyle) const;
    void fontDown(TermModel &, const Restyle &restyle) const;

    TermLogic *m_logic;
    AiLogic *m_ai;
};
