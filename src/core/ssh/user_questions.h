#pragma once

#include "core/ssh/ssh_prompts.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <optional>

// The worker's side of the prompts: it puts a question to the hooks on the UI thread and waits for the answer.
// Nothing comes back (std::nullopt) when the attempt is abandoned meanwhile.
class UserQuestions
{
public:
    UserQuestions(SshPrompts prompts, QObject *uiContext, const std::atomic_bool &abandoned);

    std::optional<bool> acceptHostKey(const HostKeyQuestion &question) const;
    std::optional<QStringList> answer(const KeyboardInteractiveRequest &request) const;

private:
    using Deliver = std::function<void(QVariant)>;
    // Runs pose on the UI thread with a function that hands the answer back, then waits for it.
    std::optional<QVariant> ask(std::function<void(Deliver)> pose) const;

    SshPrompts m_prompts;
    QPointer<QObject> m_uiContext;
    const std::atomic_bool &m_abandoned;
};
