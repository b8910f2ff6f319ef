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

// The nearest row above `below` that is not blank, or -1.
int rowWithTextAbove(const TerminalEmulator &term, int below)
{
    for (int row = below - 1; row >= 0; --row)
        if (!term.rowText(row).trimmed().isEmpty())
            return row;
    return -1;
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.first(end);
}

} // namespace

TermKeyHandler::TermKeyHandler(TermLogic &logic, TermHintBox &hints, Session session, Schedule schedule)
    : m_logic(logic), m_hints(hints), m_session(std::move(session)), m_schedule(std::move(schedule))
{
}

// A serial session takes every key as port input: no bindings, hints or reconnection.
bool TermKeyHandler::handleKeyEvent(QKeyEvent *event) const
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
    return m_hints.handleKey(event);
}

// The Enter always reaches the shell of a lost session, which the new connection then shows.
bool TermKeyHandler::enter(const std::shared_ptr<TermModel> &session) const
{
    if (session->status.value() == TermStatus::Disconnected) {
        session->reConnect(m_logic);
        return false;
    }
    WorkingDirectoryTracker::processCommand(*session, enteredRow(session->terminal));
    if (m_hints.insertSelectedHint(*session))
        return true;
    m_hints.resetCommand();
    return false;
}

// Enter comes often and the buffer holds the whole scrollback, so this walks up from its end.
QString TermKeyHandler::enteredRow(const TerminalEmulator &term)
{
    const int last = rowWithTextAbove(term, term.totalRows());
    if (last < 0)
        return {};
    const QString row = withoutTrailingBlanks(term.rowText(last));
    if (!row.front().isSpace() || rowWithTextAbove(term, last) >= 0)
        return row;
    return row.trimmed();
}
