/*
 * Keeps categories and shared commands in lists and answers the `/command` endpoints from them.
 * Listing works without an account, while changes go through the accounts' `guarded` wrapper,
 * which hands the handler the account. Stored commands hold nothing specific to a reader: `page`
 * filters them, adds the reader's flags to copies and then cuts out the page. `use` records a
 * download in two sets with different keys, and `unUse` takes back just one of them.
 */
#include "fake_online_market.h"

#include "fake_online_accounts.h"
#include "fake_online_service.h"

#include <QJsonArray>
#include <QUuid>

namespace {
const QString kStamp = QStringLiteral("2024-05-01 10:00:00");


// User 7 and command `ab` give `7/ab`, so one set can answer whether this user downloaded this
// command.
QString downloadKey(qint64 userId, const QString &commandId)
{
    return QString::number(userId) + QLatin1Char('/') + commandId;
}

// A missing key or a value that is not a string gives an empty string.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}
}

FakeOnlineMarket::FakeOnlineMarket(FakeOnlineService &service, FakeOnlineAccounts &accounts) : m_accounts(accounts)
{
    service.route("GET", "/command/page", [this](const auto &request) { return page(request); });
    service.route("GET", "/command-class/list", [this](const auto &) { return classes(); });
    service.route("POST", "/command/use", accounts.guarded([this](const auto &request, const auto &account) {
        return use(request, account);
    }));
    service.route("POST", "/command", accounts.guarded([this](const auto &request, const auto &account) {
        return share(request, account);
    }));
    service.route("POST", "/command/delete/*", accounts.guarded([this](const auto &request, const auto &account) {
        return remove(request, account);
    }));
    service.route("POST", "/command/unUse/*", accounts.guarded([this](const auto &request, const auto &) {
        return unUse(request);
    }));
}

QJsonObject FakeOnlineMarket::addClass(qint64 id, const QString &name)
{
    // `sort` is the list size before the append, so categories are numbered 0, 1, 2 in the order
    // they are added.
    const QJsonObject category{
        {"id", id}, {"name", name}, {"sort", m_classes.size()}, {"createTime", kStamp}, {"updateTime", kStamp},
        {"userId", QJsonValue::Null},
    };
    m_classes.append(category);
    return category;
}

// Each call makes an entry with a new id, even for the same `syncCommandId`. Keys missing from
// `shared` become empty strings, and a missing `classId` becomes 0.
QJsonObject FakeOnlineMarket::addCommand(qint64 userId, const QString &userName, const QJsonObject &shared)
{
    const QJsonObject command{
        {"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {"parentId", 0},
        {"userId", userId},
        {"classId", shared.value(QStringLiteral("classId")).toInteger()},
        {"title", text(shared, "title")},
        {"remark", text(shared, "remark")},
        {"content", text(shared, "content")},
        {"share", 1},
        {"score", 0},
        {"useNum", 0},
        {"likeNum", 0},
        {"createTime", kStamp},
        {"updateTime", kStamp},
        {"deleted", 0},
        {"commandClassName", QString()},
        {"userName", userName},
        {"syncCommandId", text(shared, "syncCommandId")},
    };
    m_commands.append(command);
    return command;
}

FakeOnlineReply FakeOnlineMarket::page(const FakeOnlineRequest &request) const
{
    // A missing or unreadable number parses as 0 and is raised to 1, so a request without `size`
    // gets pages of one record. This also keeps the start index below from going negative.
    const qsizetype current = qMax(1, request.queryValue(QStringLiteral("current")).toInt());
    const qsizetype size = qMax(1, request.queryValue(QStringLiteral("size")).toInt());
    const std::optional<QJsonObject> account = m_accounts.signedIn(request);
    QJsonArray matching;
    // Filtering comes before paging, so `total` counts all matches and not just the records on
    // this page.
    for (const QJsonObject &command : m_commands) {
        if (listed(command, request))
            matching.append(asSeenBy(command, account));
    }
    QJsonArray records;
    // With 5 matches, `current` 2 and `size` 2, i runs over 2 and 3. For `current` 4 it would
    // start at 6, past the limit of 5, so the page is empty while `total` is still 5.
    for (qsizetype i = (current - 1) * size; i < qMin(matching.size(), current * size); ++i)
        records.append(matching[i]);
    return FakeOnlineReply::ok(QJsonObject{{"records", records}, {"total", matching.size()}});
}

FakeOnlineReply FakeOnlineMarket::classes() const
{
    QJsonArray listed;
    for (const QJsonObject &category : m_classes)
        listed.append(category);
    return FakeOnlineReply::ok(listed);
}

FakeOnlineReply FakeOnlineMarket::use(const FakeOnlineRequest &request, const QJsonObject &account)
{
    const QJsonObject body = request.json();
    const QString commandId = text(body, "commandId");
    // The loop variable is a non-const reference because `useNum` is changed in the stored command
    // itself.
    for (QJsonObject &command : m_commands) {
        if (text(command, "id") != commandId)
            continue;
        command.insert(QStringLiteral("useNum"), command.value(QStringLiteral("useNum")).toInteger() + 1);
        // Both records are sets, so a repeated call adds no second entry for the same ids, though
        // `useNum` still goes up each time. An unknown command reaches neither set.
        m_downloads.insert(downloadKey(FakeOnlineAccounts::userIdOf(account), commandId));
        m_uses.insert(text(body, "syncCommandId"));
        return FakeOnlineReply::ok();
    }
    return FakeOnlineReply::refused(QStringLiteral("命令不存在"));
}

FakeOnlineReply FakeOnlineMarket::share(const FakeOnlineRequest &request, const QJsonObject &account)
{
    addCommand(FakeOnlineAccounts::userIdOf(account), text(account, "name"), request.json());
    return FakeOnlineReply::ok();
}

FakeOnlineReply FakeOnlineMarket::remove(const FakeOnlineRequest &request, const QJsonObject &account)
{
    const qsizetype before = m_commands.size();
    // Entries are matched by the sharer's `syncCommandId`, not by the `id` made in `addCommand`,
    // and only among the caller's own. Somebody else's command is therefore refused just like an
    // unknown one. If the caller shared the same one twice, both entries go.
    m_commands.removeIf([&](const QJsonObject &command) {
        return text(command, "syncCommandId") == request.segments.last()
            && command.value(QStringLiteral("userId")).toInteger() == FakeOnlineAccounts::userIdOf(account);
    });
    return m_commands.size() < before ? FakeOnlineReply::ok() : FakeOnlineReply::refused(QStringLiteral("命令不存在"));
}

FakeOnlineReply FakeOnlineMarket::unUse(const FakeOnlineRequest &request)
{
    // Only the local id is forgotten. `m_downloads` and `useNum` stay as they are, so the page
    // still shows the command as used by that reader. An id that was not recorded is answered with
    // success too.
    m_uses.remove(request.segments.last());
    return FakeOnlineReply::ok();
}

bool FakeOnlineMarket::listed(const QJsonObject &command, const FakeOnlineRequest &request) const
{
    const QString keyword = request.queryValue(QStringLiteral("keyword"));
    const qint64 classId = request.queryValue(QStringLiteral("classId")).toLongLong();
    // A missing `classId` reads as 0; both 0 and 1 turn the category filter off, and only larger
    // ids narrow the list.
    if (classId > 1 && command.value(QStringLiteral("classId")).toInteger() != classId)
        return false;
    // An empty keyword matches everything; otherwise the title or the content must contain it, in
    // the same letter case.
    return keyword.isEmpty() || text(command, "title").contains(keyword) || text(command, "content").contains(keyword);
}

// `command` is taken by value so that the flags go into a copy and never into `m_commands`.
QJsonObject FakeOnlineMarket::asSeenBy(QJsonObject command, const std::optional<QJsonObject> &account) const
{
    const qint64 reader = account ? FakeOnlineAccounts::userIdOf(*account) : 0;
    // The `account` test comes first so that a reader who is not signed in, and stands as 0 here,
    // does not own a command whose `userId` is 0.
    command.insert(QStringLiteral("myself"), account && command.value(QStringLiteral("userId")).toInteger() == reader);
    command.insert(QStringLiteral("use"), m_downloads.contains(downloadKey(reader, text(command, "id"))));
    command.insert(QStringLiteral("like"), false);
    return command;
}
