/*
 * Drives the shared-command list: setters change the query fields in the state, and
 * loadMoreCommandMarket sends them and fills in the page. Downloads store a local command first
 * and then report it to the service, while m_unreported remembers the pair until the service
 * accepts. Each reply handler first checks the alive token, because a request can outlast this
 * controller. Accepted downloads and removals reload the current page.
 */
#include "core/logic/market/command_market_logic.h"

#include "core/common/locator.h"
#include "core/common/time_format.h"
#include "core/common/toast.h"
#include "core/http/command_market_api.h"
#include "core/logic/command/command_params.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/user/user_service_logic.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <memory>

CommandMarketLogic::CommandMarketLogic()
    : CommandMarketLogic(Locator::getOrPut<UserServiceLogic>(), Locator::getOrPut<CommandServiceLogic>())
{
}

CommandMarketLogic::CommandMarketLogic(UserServiceLogic &users, CommandServiceLogic &commands)
    : m_users(users), m_commands(commands)
{
}

void CommandMarketLogic::onInit()
{
    loadMoreCommandMarket();
    loadCommandMarketClass();
}

// Built from the current state on each call, so comparing two results shows whether the page,
// size, keyword or category has changed.
QVariantMap CommandMarketLogic::query() const
{
    return {
        {QStringLiteral("current"), QString::number(m_state.current.value())},
        {QStringLiteral("size"), QString::number(m_state.size.value())},
        {QStringLiteral("share"), QStringLiteral("1")},
        {QStringLiteral("keyword"), m_state.keyword.value()},
        {QStringLiteral("classId"), QString::number(m_state.classId.value())},
    };
}

void CommandMarketLogic::loadMoreCommandMarket()
{
    if (m_state.loading.value()) {
        // Several calls during one load collapse into this flag and cause a single further load.
        m_reloadWanted = true;
        return;
    }
    m_reloadWanted = false;
    m_state.loading.set(true);
    const QVariantMap sent = query();
    CommandMarketApi::pageCommandMarket(sent, [this, alive = alive(), sent](std::optional<ApiEnvelope> reply) {
        // Tested before any member is touched, because this may already be destroyed.
        if (alive.expired())
            return;
        // Set only when no reply came at all; a reply that reports failure still counts as
        // reached.
        m_state.unreachable.set(!reply);
        // If the user went from page 2 to page 3 meanwhile, sent still says 2 and the result is
        // dropped.
        if (reply && reply->success() && sent == query())
            pageLoaded(reply->data());
        // Cleared before the follow-up load, which would otherwise see a load in progress and only
        // set the flag again.
        m_state.loading.set(false);
        if (m_reloadWanted)
            loadMoreCommandMarket();
    });
}

void CommandMarketLogic::pageLoaded(const QJsonValue &data)
{
    const QJsonObject page = data.toObject();
    QList<CommandMarketModel> records;
    for (const QJsonValue &element : page.value(QStringLiteral("records")).toArray()) {
        Result<CommandMarketModel> record = CommandMarketModel::fromJson(element.toObject());
        if (!record) {
            qWarning().noquote() << QStringLiteral("A shared command cannot be read:") << record.error();
            // One unreadable record is logged and left out; the rest of the page is still shown.
            continue;
        }
        records.append(std::move(record).value());
    }
    const QJsonValue total = page.value(QStringLiteral("total"));
    // A missing total, or one such as 12.5, fails this test; with an empty page the earlier total
    // then stays.
    const bool wholeTotal = total.isDouble() && total.toDouble() == double(total.toInteger());
    // An empty page still says how many there are, so no page buttons of an older query stay.
    if (!records.isEmpty() || wholeTotal)
        m_state.total.set(int(total.toInteger()));
    m_state.records.assign(std::move(records));
}

void CommandMarketLogic::loadCommandMarketClass()
{
    CommandMarketApi::listCommandMarketClass([this, alive = alive()](QList<CommandMarketClassModel> classes) {
        if (alive.expired())
            return;
        // An empty answer gets no fixed entries, so the list stays empty and retry knows to ask
        // for the categories again.
        if (!classes.isEmpty()) {
            CommandMarketClassModel mine;
            mine.id = kMineId;
            mine.name = kMineName.toString();
            CommandMarketClassModel all;
            all.id = kAllId;
            all.name = kAllName.toString();
            // Prepending in this order puts kAllId first, kMineId second and the service's
            // categories after them.
            classes.prepend(mine);
            classes.prepend(all);
        }
        m_state.classes.assign(std::move(classes));
    });
}

void CommandMarketLogic::retry()
{
    loadMoreCommandMarket();
    if (m_state.classes.value().isEmpty())
        loadCommandMarketClass();
}

void CommandMarketLogic::searchCommandMarket(const QString &text)
{
    m_state.keyword.set(text);
    // A new keyword starts at page 1, since the old page number may lie beyond the new result.
    m_state.current.set(1);
    loadMoreCommandMarket();
}

void CommandMarketLogic::selectByClassId(qint64 id)
{
    m_state.current.set(1);
    m_state.size.set(CommandMarketState::kPageSize);
    m_state.classId.set(id);
    loadMoreCommandMarket();
}

void CommandMarketLogic::jumpToPage(int page)
{
    // Checked before the query changes, so a page outside 1 to totalPages causes no request.
    if (page <= 0 || page > m_state.totalPages())
        return;
    m_state.current.set(page);
    // Emptied at once so that the old page's rows do not stand under the new page number.
    m_state.records.clear();
    loadMoreCommandMarket();
}

bool CommandMarketLogic::mayDownload() const
{
    if (m_users.isLogin())
        return true;
    Toast::show(kDownloadFailedTitle.toString(), kSignedOutMessage.toString(), Toast::Kind::Error);
    return false;
}

QString CommandMarketLogic::localCommandFor(const CommandMarketModel &record)
{
    // An earlier download that was stored but not accepted is used again, which avoids a second
    // copy. If that command has since been deleted, a new one is made and takes over the entry.
    const QString earlier = m_unreported.value(record.id);
    if (!earlier.isEmpty() && isStored(earlier))
        return earlier;
    auto command = std::make_shared<CommandModel>();
    command->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command->name = record.title;
    command->code = record.content;
    command->codeParams = CommandParams::extractSpecialParams(record.content);
    command->createTime = TimeFormat::getCurrentTimeStr();
    command->groupId = kDownloadGroup.toString();
    command->version = 1;
    command->syncStatus = 0;
    command->share = 0;
    m_commands.addCommand(command);
    // Recorded before the request goes out, so the pair is known however the request ends.
    m_unreported.insert(record.id, command->id);
    return command->id;
}

// Listed, or still in the group downloads go to while the library shows another group.
bool CommandMarketLogic::isStored(const QString &commandId) const
{
    if (m_commands.getCommandById(commandId))
        return true;
    const Result<QList<CommandServiceLogic::CommandPtr>> downloads = m_commands.listCommandByGroupId(kDownloadGroup.toString());
    // A failed listing counts as not stored, and the caller then makes a new command.
    return downloads && std::any_of(downloads.value().begin(), downloads.value().end(),
                                    [&](const CommandServiceLogic::CommandPtr &command) { return command->id == commandId; });
}

void CommandMarketLogic::downloadCommand(const CommandMarketModel &record, std::function<void(bool)> done)
{
    // The local command comes first because the report carries its id; it stays in the library
    // even if the report fails.
    const QString local = localCommandFor(record);
    const QJsonObject use{{QStringLiteral("commandId"), record.id}, {QStringLiteral("syncCommandId"), local}};
    // The id is copied because record is a reference and may be gone when the reply arrives.
    CommandMarketApi::useCommandMarket(use, [this, alive = alive(), shared = record.id,
                                                      done](std::optional<ApiEnvelope> reply) {
        if (alive.expired())
            return;
        const bool taken = reply && reply->success();
        if (taken) {
            // Once accepted the pair is forgotten, so downloading the same record again makes a
            // new local command.
            m_unreported.remove(shared);
            Toast::show(kDownloadedTitle.toString(), kDownloadedMessage.toString(), Toast::Kind::Success);
            loadMoreCommandMarket();
        } else {
            // The service's own message is shown when there is a reply, the network text when
            // there is none.
            Toast::show(kDownloadFailedTitle.toString(), reply ? reply->message() : kNoReplyMessage.toString(),
                        Toast::Kind::Error);
        }
        if (done)
            done(taken);
    });
}

void CommandMarketLogic::removeCommand(const CommandMarketModel &record, std::function<void(bool)> done)
{
    // The request names the command by syncCommandId, not by the id that downloads send.
    CommandMarketApi::removeCommandMarket(record.syncCommandId, [this, alive = alive(), done](std::optional<ApiEnvelope> reply) {
        if (alive.expired())
            return;
        const bool removed = reply && reply->success();
        if (removed)
            loadMoreCommandMarket();
        // Called on failure too, but not once the controller is gone.
        if (done)
            done(removed);
    });
}
