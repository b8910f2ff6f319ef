#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class FakeOnlineAccounts;
class FakeOnlineReply;
class FakeOnlineRequest;
class FakeOnlineService;

// The shared command library of FakeOnlineService: categories, shared commands and who
// downloaded which.
class FakeOnlineMarket
{
public:
    FakeOnlineMarket(FakeOnlineService &service, FakeOnlineAccounts &accounts);

    // A category as "/command-class/list" sends it.
    QJsonObject addClass(qint64 id, const QString &name);
    // A shared command as the service keeps it; the page adds myself, use and like per reader.
    QJsonObject addCommand(qint64 userId, const QString &userName, const QJsonObject &shared);
    const QList<QJsonObject> &commands() const { return m_commands; }
    // The ids of the local commands made from downloads, as "/command/use" reported them.
    const QSet<QString> &uses() const { return m_uses; }

private:
    FakeOnlineReply page(const FakeOnlineRequest &request) const;
    FakeOnlineReply classes() const;
    FakeOnlineReply use(const FakeOnlineRequest &request, const QJsonObject &account);
    FakeOnlineReply share(const FakeOnlineRequest &request, const QJsonObject &account);
    FakeOnlineReply remove(const FakeOnlineRequest &request, const QJsonObject &account);
    FakeOnlineReply unUse(const FakeOnlineRequest &request);
    bool listed(const QJsonObject &command, const FakeOnlineRequest &request) const;
    QJsonObject asSeenBy(QJsonObject command, const std::optional<QJsonObject> &account) const;

    const FakeOnlineAccounts &m_accounts;
    QList<QJsonObject> m_classes;
    QList<QJsonObject> m_commands;
    QSet<QString> m_uses;
    // Downloads per shared command: "userId/commandId".
    QSet<QString> m_downloads;
};
