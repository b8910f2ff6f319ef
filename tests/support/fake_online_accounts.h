#pragma once

#include "fake_online_reply.h"
#include "fake_online_request.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class FakeOnlineService;

// The accounts of FakeOnlineService: sign-in, registration with e-mail codes, changes of
// e-mail and password, and the account of a request's token.
class FakeOnlineAccounts
{
public:
    using Handler = std::function<FakeOnlineReply(const FakeOnlineRequest &request)>;
    using SignedInHandler =
        std::function<FakeOnlineReply(const FakeOnlineRequest &request, const QJsonObject &account)>;

    explicit FakeOnlineAccounts(FakeOnlineService &service);

    // The new account as "/user" sends it, token included.
    QJsonObject add(const QString &name, const QString &pwd, const QString &email);
    std::optional<QJsonObject> byName(const QString &name) const;
    // Changes one field of the named account, as the service's own records would change.
    void set(const QString &name, const QString &key, const QJsonValue &value);
    // Every later request with the account's present token is answered "401".
    void revokeToken(const QString &name);
    // The account whose token the request carries in otoken.
    std::optional<QJsonObject> signedIn(const FakeOnlineRequest &request) const;
    // The last code sent to the address, empty when none was.
    QString emailCode(const QString &email) const { return m_codes.value(email); }
    // An account's id as the integer userId of backups and shared commands.
    static qint64 userIdOf(const QJsonObject &account);
    // Answers "401" for a request without a known token.
    Handler guarded(SignedInHandler handler) const;

private:
    FakeOnlineReply login(const FakeOnlineRequest &request) const;
    FakeOnlineReply registerAccount(const FakeOnlineRequest &request);
    FakeOnlineReply sendEmailCode(const FakeOnlineRequest &request);
    FakeOnlineReply updateEmail(const FakeOnlineRequest &request);
    FakeOnlineReply updatePwd(const FakeOnlineRequest &request);
    // Each code works once.
    bool takeCode(const QString &email, const QString &code);
    std::optional<qsizetype> indexWhere(const QString &key, const QString &value) const;

    QList<QJsonObject> m_accounts;
    QMap<QString, QString> m_codes;
    int m_issued = 0;
};
