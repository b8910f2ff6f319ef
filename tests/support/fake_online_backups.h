#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class FakeOnlineAccounts;
class FakeOnlineReply;
class FakeOnlineRequest;
class FakeOnlineService;

// The cloud backups of FakeOnlineService, each kept for the account that uploaded it.
class FakeOnlineBackups
{
public:
    FakeOnlineBackups(FakeOnlineService &service, FakeOnlineAccounts &accounts);

    // As "/synV2/one/" sends it: id, userId, content, createAt, numberContent.
    QJsonObject add(qint64 userId, const QString &content, const QString &numberContent,
                    const QDateTime &createAt = QDateTime::currentDateTimeUtc());
    const QList<QJsonObject> &all() const { return m_backups; }

private:
    FakeOnlineReply list(const QJsonObject &account) const;
    FakeOnlineReply upload(const FakeOnlineRequest &request, const QJsonObject &account);
    FakeOnlineReply one(const FakeOnlineRequest &request, const QJsonObject &account) const;
    FakeOnlineReply remove(const FakeOnlineRequest &request, const QJsonObject &account);
    // The backup named by the request's last segment, when it is the account's.
    std::optional<qsizetype> indexOf(const FakeOnlineRequest &request, const QJsonObject &account) const;

    QList<QJsonObject> m_backups;
};
