/*
 * Lets a worker thread block on an answer that the UI hooks give. Each question copies its hook
 * and its data into a closure; ask() posts that closure to the UI context and waits on a shared
 * reply until a value is delivered or the attempt is abandoned.
 */
#include "core/ssh/user_questions.h"

#include "core/ssh/pending_reply.h"

#include <memory>

UserQuestions::UserQuestions(SshPrompts prompts, QObject *uiContext, const std::atomic_bool &abandoned)
    : m_prompts(std::move(prompts)), m_uiContext(uiContext), m_abandoned(abandoned)
{
}

std::optional<QVariant> UserQuestions::ask(std::function<void(Deliver)> pose) const
{
    // Shared with the closure, because a hook may still answer after an abandoned wait has
    // returned.
    auto reply = std::make_shared<PendingReply>();
    QMetaObject::invokeMethod(m_uiContext, [pose = std::move(pose), reply] {
        pose([reply](QVariant value) { reply->deliver(std::move(value)); });
    });
    return reply->wait(m_abandoned);
}

std::optional<bool> UserQuestions::acceptHostKey(const HostKeyQuestion &question) const
{
    // A missing hook counts as a refusal, which is an answer, unlike std::nullopt.
    if (!m_prompts.askHostKey)
        return false;
    const std::optional<QVariant> value = ask([hook = m_prompts.askHostKey, question](Deliver deliver) {
        hook(question, [deliver](bool accepted) { deliver(accepted); });
    });
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<QStringList> UserQuestions::answer(const KeyboardInteractiveRequest &request) const
{
    // Without prompts the empty list is already the full answer.
    if (!m_prompts.answerKeyboardInteractive || request.prompts.isEmpty())
        return QStringList();
    const std::optional<QVariant> value = ask([hook = m_prompts.answerKeyboardInteractive, request](Deliver deliver) {
        hook(request, [deliver](QStringList answers) { deliver(answers); });
    });
    return value ? std::optional<QStringList>(value->toStringList()) : std::nullopt;
}
