/*
 * Keeps backups in memory and serves routes to list, upload, fetch and remove them. Each route
 * goes through the accounts' guard, so its handler runs only for a signed-in request and is given
 * that account. The userId field decides whose a backup is: list() filters by it and indexOf()
 * checks it for the other lookups. Both this object and the accounts must live as long as the
 * service may call the routes.
 */
#include "fake_online_backups.h"

#include "fake_online_accounts.h"
#include "fake_online_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

namespace {
const QString kNoSuchBackup = QStringLiteral("备份不存在");
}

FakeOnlineBackups::FakeOnlineBackups(FakeOnlineService &service, FakeOnlineAccounts &accounts)
{
    service.route("GET", "/synV2", accounts.guarded([this](const auto &, const auto &account) {
        return list(account);
    }));
    service.route("POST", "/synV2", accounts.guarded([this](const auto &request, const auto &account) {
        return upload(request, account);
    }));
    service.route("GET", "/synV2/one/*", accounts.guarded([this](const auto &request, const auto &account) {
        return one(request, account);
    }));
    service.route("POST", "/synV2/remove/*", accounts.guarded([this](const auto &request, const auto &account) {
        return remove(request, account);
    }));
}

QJsonObject FakeOnlineBackups::add(qint64 userId, const QString &content, const QString &numberContent,
                                   const QDateTime &createAt)
{
    // The userId is stored as a JSON number, unlike the account's own id, which is text.
    const QJsonObject backup{
        {"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {"userId", userId},
        {"content", content},
        {"createAt", createAt.toString(Qt::ISODateWithMs)},
        {"numberContent", numberContent},
    };
    m_backups.append(backup);
    return backup;
}

FakeOnlineReply FakeOnlineBackups::list(const QJsonObject &account) const
{
    // Backups come in the order they were added, with their full content; an account without one
    // gets an empty array.
    QJsonArray listed;
    for (const QJsonObject &backup : m_backups) {
        if (backup.value(QStringLiteral("userId")).toInteger() == FakeOnlineAccounts::userIdOf(account))
            listed.append(backup);
    }
    return FakeOnlineReply::ok(listed);
}

FakeOnlineReply FakeOnlineBackups::upload(const FakeOnlineRequest &request, const QJsonObject &account)
{
    const QJsonObject body = request.json();
    // The owner is taken from the signed-in account, not from the body, so a request cannot store
    // a backup under another user's id.
    add(FakeOnlineAccounts::userIdOf(account), body.value(QStringLiteral("content")).toString(),
        body.value(QStringLiteral("numberContent")).toString());
    return FakeOnlineReply::ok();
}

FakeOnlineReply FakeOnlineBackups::one(const FakeOnlineRequest &request, const QJsonObject &account) const
{
    const std::optional<qsizetype> index = indexOf(request, account);
    // A backup of another account is refused just like an id that does not exist.
    return index ? FakeOnlineReply::ok(m_backups[*index]) : FakeOnlineReply::refused(kNoSuchBackup);
}

FakeOnlineReply FakeOnlineBackups::remove(const FakeOnlineRequest &request, const QJsonObject &account)
{
    const std::optional<qsizetype> index = indexOf(request, account);
    if (!index)
        return FakeOnlineReply::refused(kNoSuchBackup);
    m_backups.removeAt(*index);
    return FakeOnlineReply::ok();
}

std::optional<qsizetype> FakeOnlineBackups::indexOf(const FakeOnlineRequest &request, const QJsonObject &account) const
{
    for (qsizetype i = 0; i < m_backups.size(); ++i) {
        const QJsonObject &backup = m_backups[i];
        // For "/synV2/remove/abc" the last segment is the id "abc". Reading it needs at least one
        // segment, which the two routes that lead here have.
        if (backup.value(QStringLiteral("id")).toString() == request.segments.last()
            && backup.value(QStringLiteral("userId")).toInteger() == FakeOnlineAccounts::userIdOf(account))
            return i;
    }
    return std::nullopt;
}
