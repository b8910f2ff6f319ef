/*
 * Sends the account pages' requests and turns each reply into a toast, a callback or both.
 * Registration and the two changes share reported(), which builds their completion. Login has a
 * longer chain: parse the user, store it, refresh it, open the host list, each step started from
 * the callback of the one before. Replies can outlive the page, so the callbacks into it are
 * guarded by a QPointer to m_alive.
 */
#include "view/desktop/user/login_logic.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/http/user_api.h"
#include "core/logic/user/user_service_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"

#include <QJsonObject>
#include <QPointer>

namespace {
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The texts are plain pointers kept until the reply comes, so they must point to constants that
// last, such as those of LoginLogic.
struct Outcome
{
    const char *title;
    const char *text;
    int durationMs;
};

// Shows the success toast or the refusal with the service's message; no reply goes to `unreachable`.
HttpService::Completion reported(QObject *alive, Outcome success, const char *refusedTitle, std::function<void()> unreachable,
                                 LoginLogic::Done done)
{
    return [alive = QPointer<QObject>(alive), success, refusedTitle, unreachable, done](std::optional<ApiEnvelope> reply) {
        const bool accepted = reply && reply->success();
        if (accepted)
            Toast::show(text(success.title), text(success.text), Toast::Kind::Success, success.durationMs);
        else if (reply)
            Toast::show(text(refusedTitle), reply->message(), Toast::Kind::Error, LoginLogic::kRefusedMs);
        // The toasts above do not need the page, so the user learns the result even after leaving
        // it. What follows calls into the page and stops here if it is gone.
        if (!alive)
            return;
        // With no reply both callbacks run: first unreachable, then done with false.
        if (!reply && unreachable)
            unreachable();
        if (done)
            done(accepted);
    };
}

void openHosts()
{
    // The menu's selection and the shown route are separate states, so both are set to the hosts.
    Locator::getOrPut<MenuLogic>().selectMenu(QString::fromLatin1(MenuState::kHostsKey));
    Locator::getOrPut<IndexLogic>().navigate(QString::fromLatin1(IndexState::kHostsRoute));
}
} // namespace

LoginLogic::LoginLogic(std::function<void()> unreachable) : m_unreachable(std::move(unreachable)) {}

void LoginLogic::login(const QString &name, const QString &password, bool agreed, Done done)
{
    // Checked before anything is sent: without the agreement no request goes out, and done gets
    // false at once.
    if (!agreed) {
        Toast::show(text(kLoginFailed), text(kNoAgreement), Toast::Kind::Error);
        if (done)
            done(false);
        return;
    }
    const QVariantMap form{{QStringLiteral("name"), name}, {QStringLiteral("pwd"), password}};
    UserApi::login(form, [this, alive = QPointer<QObject>(&m_alive), done](std::optional<ApiEnvelope> reply) {
        // Each way out of the chain goes through finish, so done is called once, and not at all
        // when the logic has been destroyed.
        const auto finish = [alive, done](bool accepted) {
            if (alive && done)
                done(accepted);
        };
        if (!reply) {
            // alive is tested first because m_unreachable is read through this, which may no
            // longer exist when the reply comes.
            if (alive && m_unreachable)
                m_unreachable();
            return finish(false);
        }
        if (!reply->success()) {
            Toast::show(text(kLoginFailed), reply->message(), Toast::Kind::Error, kRefusedMs);
            return finish(false);
        }
        // An accepted reply can still carry data that does not make a user; that is reported like
        // a refusal, with the parser's error as the text.
        Result<std::shared_ptr<UserModel>> user = UserModel::fromJson(reply->data().toObject());
        if (!user) {
            Toast::show(text(kLoginFailed), user.error(), Toast::Kind::Error, kRefusedMs);
            return finish(false);
        }
        UserServiceLogic &users = Locator::getOrPut<UserServiceLogic>();
        // The host list opens only after the user is stored. The status of the refresh is ignored,
        // since the stored record is enough to go on. None of this depends on alive, so a sign-in
        // under way completes even if the page has closed.
        users.addUser(user.value(), [finish](Status stored) {
            if (!stored)
                return finish(false);
            // The stored record is the refreshed one when the refresh gets an answer.
            Locator::getOrPut<UserServiceLogic>().fetchUser([finish](Status) {
                openHosts();
                finish(true);
            });
        });
    });
}

void LoginLogic::registerAccount(const QString &name, const QString &password, const QString &email,
                                 const QString &code, Done done)
{
    const QJsonObject account{{QStringLiteral("name"), name},
                              {QStringLiteral("pwd"), password},
                              {QStringLiteral("email"), email},
                              {QStringLiteral("emailCode"), code}};
    UserApi::registerAccount(account, reported(&m_alive, {kRegistered, kRegisteredText, kRegisteredMs},
                                               kRegisterFailed, m_unreachable, std::move(done)));
}

void LoginLogic::updatePwd(const QString &password, const QString &email, const QString &code, Done done)
{
    // The keys differ from those of registration, which sends pwd and emailCode where this sends
    // password and code.
    const QJsonObject change{
        {QStringLiteral("password"), password}, {QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
    UserApi::updatePwd(change, reported(&m_alive, {kChanged, kPasswordChanged, kPasswordChangedMs}, kChangeFailed,
                                        m_unreachable, std::move(done)));
}

void LoginLogic::updateEmail(const QString &email, const QString &code, const QString &newEmail,
                             const QString &newCode, Done done)
{
    // Each address is paired with its own code: email with code, newEmail with newCode.
    const QJsonObject change{{QStringLiteral("email"), email},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("newEmail"), newEmail},
                             {QStringLiteral("newCode"), newCode}};
    UserApi::updateEmail(change, reported(&m_alive, {kChanged, kEmailChanged, kEmailChangedMs}, kChangeFailed,
                                          m_unreachable, std::move(done)));
}
