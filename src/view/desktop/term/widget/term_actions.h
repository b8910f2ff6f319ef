#pragma once

#include <QString>

#include <functional>
#include <memory>

class AiLogic;
class TermLogic;
class TermModel;
class TerminalEmulator;

// What the terminal's key bindings do, by binding name. Works on the session manager, the
// clipboard, the settings and the assistant only, so an action runs to its end when the view
// that started it is gone.
class TermActions
{
public:
    TermActions(TermLogic &logic, AiLogic &ai);

    // A name no action has does nothing.
    void run(const QString &name, const std::shared_ptr<TermModel> &session) const;

    // From column 0 of the screen's first row to the end of its last: no scrollback.
    static void selectScreen(TerminalEmulator &term);
    // The question goes with the panel opening.
    void ask(const QString &question) const;

private:
    struct Entry;
    static const Entry kEntries[];

    void copy(TermModel &session) const;
    void paste(TermModel &session) const;
    void openHelp(TermModel &) const;
    void allSelect(TermModel &session) const;
    void ai(TermModel &session) const;
    void copyTerm(TermModel &session) const;
    void nextTerm(TermModel &) const;
    void previousTerm(TermModel &) const;
    void closeTerm(TermModel &session) const;
    void fontUp(TermModel &) const;
    void fontDown(TermModel &) const;

    TermLogic *m_logic;
    AiLogic *m_ai;
};
