/*
 * Logs a session in by trying one method after another and turns each libssh code into either
 * nothing, for success, or a failure. A refusal lets the next method have its turn, while success
 * or another failure ends the login at once. Each network step goes through the runner, which is
 * given SSH_AUTH_AGAIN as the code for a step that has not finished. Keyboard-interactive comes
 * last and has its own loop, since the server may ask several rounds of questions.
 */
#include "core/ssh/ssh_authenticator.h"

#include <vector>

namespace {

const QString kNoMethodAccepted = QStringLiteral("All authentication methods failed");
const QString kLoginBroken = QStringLiteral("the login was interrupted: %1");

} // namespace

SshAuthenticator::SshAuthenticator(ssh_session session, const SshStepRunner &runner, const UserQuestions &questions)
    : m_session(session), m_runner(runner), m_questions(questions)
{
}

std::optional<SshFailure> SshAuthenticator::authenticate(const std::shared_ptr<ssh_key_struct> &key,
                                                         const std::optional<QString> &password)
{
    // This has to come first: libssh knows which methods the server offers only after a "none"
    // request was answered.
    std::optional<SshFailure> outcome = attempt([this] { return ssh_userauth_none(m_session, nullptr); });
    if (settled(outcome))
        return outcome;
    const int methods = ssh_userauth_list(m_session, nullptr);
    // Both steps below are lambdas that refer to locals or parameters, so they must run before
    // this method returns.
    const QByteArray secret = password.value_or(QString()).toUtf8();
    std::vector<std::function<int()>> steps;
    if (key && (methods & SSH_AUTH_METHOD_PUBLICKEY))
        steps.emplace_back([this, &key] { return ssh_userauth_publickey(m_session, nullptr, key.get()); });
    if (password && (methods & SSH_AUTH_METHOD_PASSWORD))
        steps.emplace_back([this, &secret] { return ssh_userauth_password(m_session, nullptr, secret.constData()); });
    for (const std::function<int()> &step : steps) {
        // The last refusal is kept: if key and password are both refused and the server offers no
        // interactive login, the password's refusal is returned. With no steps at all, it is the
        // one from "none".
        outcome = attempt(step);
        if (settled(outcome))
            return outcome;
    }
    if (methods & SSH_AUTH_METHOD_INTERACTIVE)
        return keyboardInteractive();
    return outcome;
}

bool SshAuthenticator::settled(const std::optional<SshFailure> &outcome)
{
    return !outcome || outcome->kind() != SshFailure::Kind::Authentication;
}

std::optional<SshFailure> SshAuthenticator::attempt(const std::function<int()> &step)
{
    const std::variant<int, SshFailure> code = m_runner.run(step, SSH_AUTH_AGAIN);
    if (const auto *failure = std::get_if<SshFailure>(&code))
        return *failure;
    return interpret(std::get<int>(code));
}

std::optional<SshFailure> SshAuthenticator::interpret(int code) const
{
    switch (code) {
    case SSH_AUTH_SUCCESS:
        return std::nullopt;
    case SSH_AUTH_DENIED:
    // A partial success means the server took this method but wants another, so it counts as a
    // refusal and the login moves on.
    case SSH_AUTH_PARTIAL:
        return refused();
    default:
        return SshFailure(SshFailure::Kind::Network, kLoginBroken.arg(QString::fromUtf8(ssh_get_error(m_session))));
    }
}

std::optional<SshFailure> SshAuthenticator::keyboardInteractive()
{
    // A round that answers SSH_AUTH_INFO carries questions; calling ssh_userauth_kbdint again
    // sends the answers set below and fetches the next round or the final verdict.
    for (;;) {
        const std::variant<int, SshFailure> code =
            m_runner.run([this] { return ssh_userauth_kbdint(m_session, nullptr, nullptr); }, SSH_AUTH_AGAIN);
        if (const auto *failure = std::get_if<SshFailure>(&code))
            return *failure;
        if (std::get<int>(code) != SSH_AUTH_INFO)
            return interpret(std::get<int>(code));
        const KeyboardInteractiveRequest request = currentRequest();
        const std::optional<QStringList> answers = m_questions.answer(request);
        if (!answers)
            return SshStepRunner::abandonedFailure();
        // value(i) gives an empty string past the end of the list, so three prompts with two
        // answers send an empty third one. A round without prompts sets nothing and goes straight
        // to the next call.
        for (int i = 0; i < request.prompts.size(); ++i)
            ssh_userauth_kbdint_setanswer(m_session, unsigned(i), answers->value(i).toUtf8().constData());
    }
}

KeyboardInteractiveRequest SshAuthenticator::currentRequest() const
{
    KeyboardInteractiveRequest request{QString::fromUtf8(ssh_userauth_kbdint_getname(m_session)),
                                       QString::fromUtf8(ssh_userauth_kbdint_getinstruction(m_session)),
                                       {}};
    const int count = ssh_userauth_kbdint_getnprompts(m_session);
    for (int i = 0; i < count; ++i) {
        // libssh sets this to nonzero when the answer may be shown while it is typed.
        char echo = 0;
        const char *text = ssh_userauth_kbdint_getprompt(m_session, unsigned(i), &echo);
        request.prompts.append({QString::fromUtf8(text), echo != 0});
    }
    return request;
}

std::optional<SshFailure> SshAuthenticator::refused() const
{
    return SshFailure(SshFailure::Kind::Authentication, kNoMethodAccepted);
}
