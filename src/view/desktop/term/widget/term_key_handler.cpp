#include "view/desktop/term/widget/term_key_handler.h"

#include "core/logic/term/shortcut_matcher.h"
#include "core/model/term_model.h"
#include "core/session/working_directory_tracker.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/term_hint_box.h"

#include <QKeyEvent>

namespace {

// The keypad's Enter is an ordinary key here: it neither reconnects nor takes a hint.
bool isMainEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || (event.key() == Qt::Key_Enter && !(event.modifiers() & Qt::KeypadModifier));
}

// Keys after which the shell starts a new prompt, so what was typed before is no command.
bool abandonsTheLine(const QKeyEvent &event)
{
    const bool control = event.modifiers() & Qt::ControlModifier;
    return control && (event.key() == Qt::Key_C || event.key() == Qt::Key_G);
}

} // namespace

TermKeyHandler::TermKeyHandler(TermLogic &logic, TermHintBox &hints, Session session, Schedule schedule)
    : m_logic(logic), m_hints(hints), m_session(std::move(session)), m_schedule(std::move(schedule))
{
}

TypedCommand &TermKeyHandler::typedIn(const std::shared_ptr<TermModel> &session)
{
    std::erase_if(m_typed, [](const auto &entry) { return entry.first.expired(); });
    return m_typed[session];
}

// A serial session takes every key as port input: no bindings, hints or reconnection.
bool TermKeyHandler::handleKeyEvent(QKeyEvent *event)
{
    const std::shared_ptr<TermModel> session = m_session();
    if (!session || session->host->isSerial())
        return false;
    if (event->type() != QEvent::KeyPress)
        return false;
    const KeyPress press{event->key(), event->modifiers(), event->text()};
    if (const auto binding = ShortcutMatcher::isShortcutPressed(press, m_logic.state.keyBindings.value())) {
        m_schedule(binding->name, session);
        return true;
    }
    if (isMainEnter(*event))
        return enter(session);
    if (abandonsTheLine(*event))
        typedIn(session).reset();
    else
        typedIn(session).keyPressed(session->terminal);
    return m_hints.handleKey(event);
}

// The Enter always reaches the shell of a lost session, which the new connection then shows.
bool TermKeyHandler::enter(const std::shared_ptr<TermModel> &session)
{
    if (session->status.value() == TermStatus::Disconnected) {
        session->reConnect(m_logic);
        return false;
    }
    TypedCommand &typed = typedIn(session);
    WorkingDirectoryTracker::processCommand(*session, typed.command(session->terminal));
    // A chosen hint is typed into the line without running it: the line goes on.
    if (m_hints.insertSelectedHint(*session))
        return true;
    typed.reset();
    m_hints.resetCommand();
    return false;
}
