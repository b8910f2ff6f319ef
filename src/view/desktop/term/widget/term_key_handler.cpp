#include "view/desktop/term/widget/term_key_handler.h"

#include "core/logic/term/shortcut_matcher.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/term_hint_box.h"
#include "view/desktop/term/widget/working_directory_tracker.h"

#include <QKeyEvent>
#include <QStringList>

namespace {

// The keypad's Enter is an ordinary key here: it neither reconnects nor takes a hint.
bool isMainEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || (event.key() == Qt::Key_Enter && !(event.modifiers() & Qt::KeypadModifier));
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
    if (!session || session->host->hostType.value_or(0) == kSerialHost)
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
    if (session->status.value() == TermModel::kDisconnected) {
        session->reConnect(m_logic);
        return false;
    }
    WorkingDirectoryTracker::processCommand(*session, enteredRow(session->terminal));
    if (m_hints.insertSelectedHint(*session))
        return true;
    m_hints.resetCommand();
    return false;
}

QString TermKeyHandler::enteredRow(const TerminalEmulator &term)
{
    QStringList rows;
    rows.reserve(term.totalRows());
    for (int row = 0; row < term.totalRows(); ++row)
        rows.append(term.rowText(row));
    return rows.join(QLatin1Char('\n')).trimmed().section(QLatin1Char('\n'), -1);
}
