/*
 * Plays the account side of an online service from memory. The constructor registers routes whose
 * lambdas capture this object, so it must live as long as the service may call them. Accounts are
 * JSON objects in one list, searched field by field through indexWhere(). One route issues e-mail
 * codes, and registration and the changes of e-mail and password use them up through takeCode(),
 * so a code has to be requested first.
 */
#include "fake_online_accounts.h"

#include "fake_online_service.h"

#include <QUuid>

#include <utility>

namespace {
constexpr int kFirstAccountId = 1001;

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
}

FakeOnlineAccounts::FakeOnlineAccounts(FakeOnlineService &service)
{
    service.route("POST", "/user/login", [this](const auto &request) { return login(request); });
    service.route("POST", "/user/register/ovrant", [this](const auto &request) { return registerAccount(request); });
    service.route("GET", "/user/email-code", [this](const auto &request) { return sendEmailCode(request); });
    service.route("POST", "/user/update-email", [this](const auto &request) { return updateEmail(request); });
    service.route("POST", "/user/update-pwd", [this](const auto &request) { return updatePwd(request); });
    service.route("GET", "/user", guarded([](const auto &, const QJsonObject &account) {
        return FakeOnlineReply::ok(account);
    }));
}

// Names and addresses are not checked for duplicates here; with two equal ones, the lookups find
// the account added first.
QJsonObject FakeOnlineAccounts::add(const QString &name, const QString &pwd, const QString &email)
{
    // The id follows from the list's size: the first account gets "1001", the second "1002".
    // Accounts are never removed, so ids do not repeat.
    const QJsonObject account{
        {"id", QString::number(kFirstAccountId + m_accounts.size())},
        {"name", name},
        {"pwd", pwd},
        {"token", uuid()},
        {"email", email},
        {"createAt", "2024-05-01 10:00:00"},
        {"status", 0},
    };
    m_accounts.append(account);
    return account;
}

// The result is a copy: one taken before set() or revokeToken() keeps the old values.
std::optional<QJsonObject> FakeOnlineAccounts::byName(const QString &name) const
{
    const std::optional<qsizetype> index = indexWhere(QStringLiteral("name"), name);
    return index ? std::optional(m_accounts[*index]) : std::nullopt;
}

// An unknown name changes nothing and is not reported. A key the account lacks is added.
void FakeOnlineAccounts::set(const QString &name, const QString &key, const QJsonValue &value)
{
    if (const std::optional<qsizetype> index = indexWhere(QStringLiteral("name"), name))
        m_accounts[*index].insert(key, value);
}

// The old token then matches no account in signedIn(); the new one is handed out by the next
// login.
void FakeOnlineAccounts::revokeToken(const QString &name)
{
    set(name, QStringLiteral("token"), uuid());
}

std::optional<QJsonObject> FakeOnlineAccounts::signedIn(const FakeOnlineRequest &request) const
{
    const QString token = QString::fromUtf8(request.header("otoken").value_or(QByteArray()));
    // Without this check an empty token would match an account whose token is empty or missing,
    // since toString() gives an empty string for both.
    if (token.isEmpty())
        return std::nullopt;
    const std::optional<qsizetype> index = indexWhere(QStringLiteral("token"), token);
    return index ? std::optional(m_accounts[*index]) : std::nullopt;
}

qint64 FakeOnlineAccounts::userIdOf(const QJsonObject &account)
{
    // The account keeps its id as text, so "1001" becomes 1001; text that is no number gives 0.
    return account.value(QStringLiteral("id")).toString().toLongLong();
}

// The account is looked up anew for each request, so a revoked token or a changed field counts
// from the next request on. The returned handler captures this object and must not outlive it.
FakeOnlineAccounts::Handler FakeOnlineAccounts::guarded(SignedInHandler handler) const
{
    return [this, handler = std::move(handler)](const FakeOnlineRequest &request) {
        const std::optional<QJsonObject> account = signedIn(request);
        return account ? handler(request, *account) : FakeOnlineReply::signedOut();
    };
}

FakeOnlineReply FakeOnlineAccounts::login(const FakeOnlineRequest &request) const
{
    const QMap<QString, QString> form = request.form();
    // The name field takes a user name or an e-mail address.
    const QString name = form.value(QStringLiteral("name"));
    const std::optional<qsizetype> index = indexWhere(QStringLiteral("name"), name);
    const std::optional<qsizetype> byEmail = indexWhere(QStringLiteral("email"), name);
    // A match by user name wins over a match by e-mail address.
    const std::optional<QJsonObject> account = index ? m_accounts[*index]
        : byEmail                                    ? std::optional(m_accounts[*byEmail])
                                                     : std::nullopt;
    // An unknown name and a wrong password get the same answer.
    if (!account || account->value(QStringLiteral("pwd")).toString() != form.value(QStringLiteral("pwd")))
        return FakeOnlineReply::refused(QStringLiteral("用户名或密码错误"));
    return FakeOnlineReply::ok(*account);
}

FakeOnlineReply FakeOnlineAccounts::registerAccount(const FakeOnlineRequest &request)
{
    const QJsonObject body = request.json();
    const QString name = body.value(QStringLiteral("name")).toString();
    const QString email = body.value(QStringLiteral("email")).toString();
    // The name is checked before the code is taken, so a refusal for a name in use leaves the code
    // valid for another try.
    if (byName(name))
        return FakeOnlineReply::refused(QStringLiteral("用户名已存在"));
    if (!takeCode(email, body.value(QStringLiteral("emailCode")).toString()))
        return FakeOnlineReply::refused(QStringLiteral("验证码错误"));
    add(name, body.value(QStringLiteral("pwd")).toString(), email);
    return FakeOnlineReply::ok();
}

FakeOnlineReply FakeOnlineAccounts::sendEmailCode(const FakeOnlineRequest &request)
{
    const QString email = request.queryValue(QStringLiteral("email"));
    if (email.isEmpty())
        return FakeOnlineReply::refused(QStringLiteral("邮箱不能为空"));
    // The code is the running number padded to six digits, counted over all addresses: 000001,
    // then 000002. A new code replaces the address's earlier one, which stops working.
    m_codes.insert(email, QStringLiteral("%1").arg(++m_issued, 6, 10, QLatin1Char('0')));
    return FakeOnlineReply::ok();
}

FakeOnlineReply FakeOnlineAccounts::updateEmail(const FakeOnlineRequest &request)
{
    const QJsonObject body = request.json();
    const QString email = body.value(QStringLiteral("email")).toString();
    const QString newEmail = body.value(QStringLiteral("newEmail")).toString();
    const std::optional<qsizetype> index = indexWhere(QStringLiteral("email"), email);
    // The codes are taken from left to right: when the old address's code is right and the new
    // one's is wrong, the old address's code is already used up and must be requested again.
    if (!index || !takeCode(email, body.value(QStringLiteral("code")).toString())
        || !takeCode(newEmail, body.value(QStringLiteral("newCode")).toString()))
        return FakeOnlineReply::refused(QStringLiteral("验证码错误"));
    m_accounts[*index].insert(QStringLiteral("email"), newEmail);
    return FakeOnlineReply::ok();
}

FakeOnlineReply FakeOnlineAccounts::updatePwd(const FakeOnlineRequest &request)
{
    const QJsonObject body = request.json();
    const QString email = body.value(QStringLiteral("email")).toString();
    const std::optional<qsizetype> index = indexWhere(QStringLiteral("email"), email);
    if (!index || !takeCode(email, body.value(QStringLiteral("code")).toString()))
        return FakeOnlineReply::refused(QStringLiteral("验证码错误"));
    // The request calls the new password "password", while the account keeps it as "pwd", the key
    // login() compares. The token stays as it was, so the account remains signed in.
    m_accounts[*index].insert(QStringLiteral("pwd"), body.value(QStringLiteral("password")));
    return FakeOnlineReply::ok();
}

bool FakeOnlineAccounts::takeCode(const QString &email, const QString &code)
{
    // value() gives an empty string for an address without a code, which an empty code would
    // otherwise match. A wrong code leaves the right one in place.
    if (code.isEmpty() || m_codes.value(email) != code)
        return false;
    m_codes.remove(email);
    return true;
}

// Finds the first exact, case-sensitive match. Only text fields can be searched: a number such as
// "status" reads as an empty string here.
std::optional<qsizetype> FakeOnlineAccounts::indexWhere(const QString &key, const QString &value) const
{
    for (qsizetype i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].value(key).toString() == value)
            return i;
    }
    return std::nullopt;
}
