#pragma once

#include "core/logic/market/command_market_state.h"

#include <QHash>
#include <QVariantMap>
#include <QString>

#include <functional>
#include <memory>

class CommandServiceLogic;
class QJsonValue;
class UserServiceLogic;

// The market's controller. One page request runs at a time; a change of the query while it runs
// drops its result and loads once more when it is over, so the list always shows the final query.
class CommandMarketLogic
{
public:
    static constexpr QStringView kDownloadFailedTitle{u"下载失败"};
    static constexpr QStringView kSignedOutMessage{u"你还未登录，请登录之后下载命令"};
    static constexpr QStringView kDownloadedTitle{u"下载成功"};
    static constexpr QStringView kDownloadedMessage{u"下载成功，可在快捷命令中查看"};
    static constexpr QStringView kNoReplyMessage{u"网络异常，请稍后重试"};
    static constexpr QStringView kMineName{u"我上传的"};
    static constexpr QStringView kAllName{u"全部"};
    static constexpr qint64 kMineId = 1;
    static constexpr qint64 kAllId = 0;
    // The library's root group, where downloaded commands go.
    static constexpr QStringView kDownloadGroup{u"0"};

    // From the locator, registering them when missing.
    CommandMarketLogic();
    CommandMarketLogic(UserServiceLogic &users, CommandServiceLogic &commands);

    // Loads the first page and the categories.
    void onInit();

    CommandMarketState &state() { return m_state; }

    void loadMoreCommandMarket();
    void loadCommandMarketClass();
    // Asks again for the page, and for the categories when there are none.
    void retry();
    void searchCommandMarket(const QString &text);
    void selectByClassId(qint64 id);
    void jumpToPage(int page);

    // False, after telling the user, while nobody is signed in.
    bool mayDownload() const;
    // Stores the shared command as a new local one and reports the download; a download the
    // service did not take is retried with the same local command. done gets whether it took it.
    void downloadCommand(const CommandMarketModel &record, std::function<void(bool)> done = {});
    // Withdraws one's own shared command; the list reloads when the service agrees.
    void removeCommand(const CommandMarketModel &record, std::function<void(bool)> done = {});

private:
    void queryChanged();
    void pageLoaded(const QJsonValue &data);
    QVariantMap query() const;
    QString localCommandFor(const CommandMarketModel &record);
    bool isStored(const QString &commandId) const;
    // Replies that come after this controller is gone find it expired.
    std::weak_ptr<void> alive() const { return m_alive; }

    UserServiceLogic &m_users;
    CommandServiceLogic &m_commands;
    CommandMarketState m_state;
    // Asked for while a load ran: one more load follows it.
    bool m_reloadWanted = false;
    // Shared command id -> local command made for a download the service has not taken yet.
    QHash<QString, QString> m_unreported;
    std::shared_ptr<void> m_alive = std::make_shared<int>();
};
