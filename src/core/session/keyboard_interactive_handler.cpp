/*
 * Walks through the prompts of one request as a chain of callbacks. answer() logs the request's
 * texts and packs its state into a Round; askNext() then handles one prompt, stores its answer and
 * calls itself until every prompt has one. The prompts are logged, the answers are not.
 */
#include "keyboard_interactive_handler.h"

#include <QDebug>

namespace {

const QString kTitle = QStringLiteral("Keyboard-Interactive Authentication");
const QString kName = QStringLiteral("Name: ");
const QString kInstruction = QStringLiteral("Instruction: ");
const QString kPrompt = QStringLiteral("Prompt: %1 (echo: %2)");

} // namespace

// Shared by the pending callbacks, which keep it and the prompter alive, so the handler itself may
// be gone before the user answers.
struct KeyboardInteractiveHandler::Round
{
    std::shared_ptr<KeyboardInteractivePrompter> prompter;
    QList<KeyboardInteractiveRequest::Prompt> prompts;
    QStringList answers;
    Answers done;
};

KeyboardInteractiveHandler::KeyboardInteractiveHandler(std::shared_ptr<KeyboardInteractivePrompter> prompter)
    : m_prompter(std::move(prompter))
{
}

void KeyboardInteractiveHandler::answer(const KeyboardInteractiveRequest &request, Answers done) const
{
    qInfo().noquote() << kTitle;
    qInfo().noquote() << kName + request.name;
    qInfo().noquote() << kInstruction + request.instruction;
    askNext(std::make_shared<Round>(Round{m_prompter, request.prompts, {}, std::move(done)}));
}

void KeyboardInteractiveHandler::askNext(const std::shared_ptr<Round> &round)
{
    // The number of answers is also the index of the next prompt. A request with no prompts
    // finishes here at once with an empty list.
    if (round->answers.size() == round->prompts.size()) {
        round->done(round->answers);
        return;
    }
    const KeyboardInteractiveRequest::Prompt &prompt = round->prompts.at(round->answers.size());
    qInfo().noquote() << kPrompt.arg(prompt.text).arg(prompt.echo);
    if (!round->prompter) {
        round->answers.append(QString());
        askNext(round);
        return;
    }
    round->prompter->ask(prompt, [round](std::optional<QString> text) {
        round->answers.append(text.value_or(QString()));
        askNext(round);
    });
}
