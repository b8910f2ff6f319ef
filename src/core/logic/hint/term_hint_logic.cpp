/*
 * Keeps typedText in step with the keys and turns it into a hint list whose selected row can be
 * applied to the shell. Typing and Backspace lead to filterCommands, which rebuilds the rows;
 * moveSelection picks one and insertSelectedHint hands it to insertCommand. An ai row sends a
 * request instead of pasting, and its reply swaps row 0 for a result that can be inserted in turn.
 * m_generation and m_latestRequest tie a late reply to its list and its request.
 */
#include "core/logic/hint/term_hint_logic.h"

#include "core/http/term_api.h"
#include "core/logic/config/config_values.h"
#include "core/logic/hint/ai_command_reply.h"
#include "core/logic/hint/hint_box_placement.h"
#include "core/logic/hint/hint_list_composer.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"

#include <QPointer>

namespace {

const QString kCommandField = QStringLiteral("cmd");
// Between the typed request and the server's uname in the request.
const QString kRequestTag = QStringLiteral("[Ovrant]");

// The text without its last character; a surrogate pair goes whole.
QString withoutLastCharacter(const QString &text)
{
    // Needs a non-empty text; key checks this before calling.
    qsizetype cut = text.size() - 1;
    if (cut > 0 && text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.first(cut);
}

} // namespace

TermHintLogic::TermHintLogic(Session session, const ConfigValues &settings, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_settings(settings)
{
}

bool TermHintLogic::hintsOn(const TermModel &session) const
{
    return !session.host->isSerial() && m_settings.get(config_key::termCommandTips) &&
           !session.terminal.altScreenActive() && session.status.value() == TermStatus::Connected;
}

void TermHintLogic::typed(const QString &text, const QRect &caret)
{
    const std::shared_ptr<TermModel> session = m_session();
    if (!session || !hintsOn(*session))
        return;
    if (!text.isEmpty())
        state.typedText.set(state.typedText.value() + text);
    filterCommands(state.typedText.value());
    // Runs after filterCommands because the box's height depends on the new row count. Until the
    // view has a size, the offset stays as it was.
    if (const std::optional<QSize> view = state.viewSize.value())
        state.hintOffset.set(HintBoxPlacement::place(caret, *view, int(state.hints.size())));
}

bool TermHintLogic::listActive() const
{
    return !state.typedText.value().isEmpty() || state.hints.size() > 1;
}

bool TermHintLogic::key(Key key)
{
    if (key == Key::Backspace) {
        if (state.typedText.value().isEmpty())
            return false;
        state.typedText.set(withoutLastCharacter(state.typedText.value()));
        filterCommands(state.typedText.value());
        // Not consumed: the shell must delete its own character too, or typedText and the prompt
        // would drift apart.
        return false;
    }
    // Without a live list the arrows and Escape are not consumed, so they keep their usual meaning
    // in the terminal.
    if (!listActive()) {
        filterCommands(state.typedText.value());
        return false;
    }
    switch (key) {
    case Key::Escape:
        resetCommand();
        return true;
    case Key::Space:
        return false;
    case Key::Up:
        moveSelection(-1);
        return true;
    case Key::Down:
        moveSelection(1);
        return true;
    // Refiltering an unchanged text still sets the selection back to -1, so another key drops the
    // highlight.
    default:
        filterCommands(state.typedText.value());
        return false;
    }
}

void TermHintLogic::moveSelection(int by)
{
    const int moved = state.selectedHint.value() + by;
    // The selection stops at both ends. From -1, Down gives row 0, while Up gives -2 and changes
    // nothing.
    if (moved < 0 || moved >= state.hints.size())
        return;
    state.selectedHint.set(moved);
}

void TermHintLogic::filterCommands(const QString &text)
{
    if (!m_settings.get(config_key::termCommandTips))
        return;
    // Raised even when the text is empty, so a reply to an earlier translation cannot touch the
    // list that follows.
    ++m_generation;
    if (text.isEmpty())
        return state.hints.clear();
    const std::shared_ptr<TermModel> session = m_session();
    state.hints.assign(HintListComposer::compose(text, session ? session->history.value() : QList<QString>(),
                                                 ShortcutSearchService::instance()));
    state.selectedHint.set(-1);
}

void TermHintLogic::resetCommand()
{
    ++m_generation;
    state.typedText.set(QString());
    state.hints.clear();
    state.selectedHint.set(-1);
}

bool TermHintLogic::insertSelectedHint(TermModel &session)
{
    const int selected = state.selectedHint.value();
    if (selected < 0 || selected >= state.hints.size())
        return false;
    insertCommand(state.hints.at(selected), session);
    return true;
}

// The typed prefix is already on the shell's line; nothing sent here ends the line.
void TermHintLogic::insertCommand(const ShortcutSearchService::Hint &row, TermModel &session)
{
    const QString typed = state.typedText.value();
    switch (row->type()) {
    case CommandType::builtIn:
    case CommandType::history:
        // A table row is shared with the index, so its new usage counts in the next ranking;
        // history rows are made afresh by each compose.
        row->updateUsage();
        // Only the rest is pasted: after "git", the row "git status" adds " status".
        session.terminal.paste(row->command().mid(typed.size()));
        return resetCommand();
    case CommandType::ai:
        return translate(session);
    case CommandType::aiRes:
        // The shell deletes one character per Backspace.
        for (qsizetype count = typed.toUcs4().size(); count > 0; --count)
            session.terminal.keyInput(TermKey::Backspace);
        // A translation need not begin with the typed text, so the whole command is pasted once
        // that text has been deleted.
        session.terminal.paste(row->command());
        return resetCommand();
    }
}

void TermHintLogic::translate(const TermModel &session)
{
    state.aiLoading.set(true);
    const quint64 request = ++m_latestRequest;
    const quint64 generation = m_generation;
    const QVariantMap fields{{kCommandField, state.typedText.value() + kRequestTag + session.monitor.uname.value()}};
    // Turns null when this object is destroyed, which the reply may outlast.
    QPointer<TermHintLogic> self(this);
    TermApi::command(fields, [self, request, generation](std::optional<ApiEnvelope> reply) {
        if (!self)
            return;
        // Done before the reply is examined, so a failed request ends the loading state too. With
        // requests 1 and 2 open, reply 1 leaves it on for reply 2.
        if (request == self->m_latestRequest)
            self->state.aiLoading.set(false);
        if (!reply)
            return;
        if (const auto result = AiCommandReply::parse(*reply))
            self->replaceAiRow(*result, generation);
    });
}

// A reply for an older list, or one whose AI row is gone, is dropped.
void TermHintLogic::replaceAiRow(const ShortcutSearchService::Hint &result, quint64 generation)
{
    if (generation != m_generation || state.hints.size() == 0 || state.hints.at(0)->type() != CommandType::ai)
        return;
    state.hints.replace(0, result);
}
