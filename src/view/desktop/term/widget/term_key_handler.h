#pragma once

#include "core/logic/term/typed_command.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QKeyEvent;
class TermHintBox;
class TermLogic;
class TermModel;
class TerminalEmulator;

// Sees every key of a terminal view before the terminal does and answers consumed or passed
// on: a bound key starts its action, Enter reconnects a lost session or takes a hint, other keys
// may drive the hint box, and the rest go to the shell.
class TermKeyHandler
{
public:

    using Session = std::function<std::shared_ptr<TermModel>()>;
    // Runs the binding's action once the key event has been answered.
    using Schedule = std::function<void(const QString &name, const std::shared_ptr<TermModel> &session)>;

    TermKeyHandler(TermLogic &logic, TermHintBox &hints, Session session, Schedule schedule);

    // True when the key is consumed.
    bool handleKeyEvent(QKeyEvent *event);

private:
    bool enter(const std::shared_ptr<TermModel> &session);
    TypedCommand &typedIn(const std::shared_ptr<TermModel> &session);

    TermLogic &m_logic;
    TermHintBox &m_hints;
    Session m_session;
    Schedule m_schedule;
    // What the user typed since the prompt in each session the pane shows, for the cd it may hold.
    std::map<std::weak_ptr<TermModel>, TypedCommand, std::owner_less<>> m_typed;
};
