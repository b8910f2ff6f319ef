/*
 * Fills a fake online service with market commands, a timed AI answer and an account with backups,
 * so that the online pages have something to show. The constructor does all the filling, before
 * the application is pointed at the service's address. signIn then stores the same account as the
 * application's user, so it belongs after startup. openDialog needs no sample object and only
 * brings up one of the online dialogs over the window.
 */
#include "online_sample.h"

#include "event_wait.h"

#include "core/common/locator.h"
#include "core/http/http_service.h"
#include "core/logic/user/user_service_logic.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/menu/user_card.h"
#include "view/desktop/sync/cloud_download.h"
#include "view/desktop/user/user_info.h"

#include <QDateTime>

#include <iterator>

namespace {
constexpr int kChunkMs = 40;
constexpr int kCommands = 45;

// Titles and contents are paired by position, and the index is bounded by the number of titles: a
// title added here needs its command at the same place below.
const char *const kTitles[] = {"查看端口占用", "磁盘使用排行", "批量重命名", "查找大文件", "实时网速", "进程树"};
const char *const kContents[] = {
    "ss -tlnp | grep {[$port]}",
    "du -sh {[$dir]}/* | sort -rh | head -n {[$count]}",
    "for f in *.{[$ext]}; do\n  mv \"$f\" \"{[$prefix]}_$f\"\ndone",
    "find {[$dir]} -type f -size +{[$size]} -exec ls -lh {} \\;",
    "# 每秒刷新一次\nwatch -n 1 cat /proc/net/dev",
    "ps -ef --forest | less",
};

// An event stream: a blank line ends an event, and several data lines within one event are joined
// by line breaks. So an empty data line before "1." puts that item on a new line of the answer.
const char kAnswer[] = "data:查看端口占用有几种常用方法：\n\n"
                       "data:\ndata:1. 使用 `ss` 命令，速度最快\n\n"
                       "data:\ndata:2. 使用 `lsof` 查看进程\n\n"
                       "data:\ndata:3. 使用 `netstat`（较旧的系统）\n\n"
                       "data:\ndata:\ndata:例如查看 **8080** 端口：\n\n"
                       "data:\ndata:\ndata:```bash\ndata:ss -tlnp | grep 8080\ndata:lsof -i :8080\ndata:```\n\n"
                       "data:\ndata:\ndata:输出中的 *pid* 即占用端口的进程号。\n\n";
// A Chinese character takes three bytes in UTF-8. The first chunk holds "data:" (5 bytes), six
// characters (18) and one byte of the seventh, so the client has to join characters across chunks.
constexpr qsizetype kChunkBytes = 24;

// Cut without regard to characters: the client puts split UTF-8 together again.
QList<QByteArray> answerChunks()
{
    QList<QByteArray> chunks;
    const QByteArray answer(kAnswer);
    for (qsizetype at = 0; at < answer.size(); at += kChunkBytes)
        chunks.append(answer.mid(at, kChunkBytes));
    return chunks;
}

struct Backup
{
    // Local time in ISO form without a zone, parsed with Qt::ISODate.
    const char *createAt;
    // JSON kept as text and passed on unparsed; it is read as Latin-1, so it has to stay ASCII.
    const char *counts;
};

const Backup kBackups[] = {
    {"2025-06-12T09:41:00",
     R"({"hosts":12,"commands":36,"certificates":2,"groups":3,"commandGroups":4,"notes":8,"noteGroups":2,"forwards":1,"size":18})"},
    {"2025-05-30T22:05:00",
     R"({"hosts":9,"commands":20,"certificates":1,"groups":2,"commandGroups":3,"notes":5,"noteGroups":1,"forwards":0,"size":11})"},
    {"2025-04-02T08:15:00",
     R"({"hosts":1,"commands":0,"certificates":0,"groups":0,"commandGroups":0,"notes":0,"noteGroups":0,"forwards":0,"size":0})"},
};
} // namespace

OnlineSample::OnlineSample()
{
    addMarket();
    addAccount();
}

void OnlineSample::addMarket()
{
    FakeOnlineMarket &market = m_service.market();
    market.addClass(2, QStringLiteral("网络"));
    market.addClass(3, QStringLiteral("文件"));
    market.addClass(4, QStringLiteral("系统"));
    const QStringList authors{QStringLiteral("运维小王"), QStringLiteral("alice"), QStringLiteral("老张")};
    // For i = 7 the title is the second one with "#8", the author is alice with 101, and the class
    // is 3. Number and author both follow i % 3, so they stay paired, and class ids stay within
    // the 2 to 4 added above. As six titles are a multiple of three, a title keeps the same class
    // on each round.
    for (int i = 0; i < kCommands; ++i) {
        const int kind = i % int(std::size(kTitles));
        market.addCommand(100 + i % 3, authors.at(i % 3),
                          {{"title", QStringLiteral("%1 #%2").arg(QString::fromUtf8(kTitles[kind])).arg(i + 1)},
                           {"remark", QStringLiteral("常用的 Linux 命令，带参数模板")},
                           {"content", QString::fromUtf8(kContents[kind])},
                           {"classId", 2 + i % 3},
                           {"syncCommandId", QStringLiteral("sample-%1").arg(i)}});
    }
    m_service.ai().setDefault(FakeOnlineAi::timed(answerChunks(), kChunkMs));
}

void OnlineSample::addAccount()
{
    const QString name = QStringLiteral("alice");
    m_service.accounts().add(name, QStringLiteral("secret"), QStringLiteral("alice@example.com"));
    m_service.accounts().set(name, QStringLiteral("id"), QStringLiteral("20240501873"));
    // Counted back from today, so the account is 412 days old whenever the picture is taken.
    m_service.accounts().set(name, QStringLiteral("createAt"),
                          QDateTime::currentDateTime().addDays(-412).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Read after the id and creation time are set and before the backups, which take their owner's
    // id from it.
    m_account = m_service.accounts().byName(name).value();
    for (const Backup &backup : kBackups)
        m_service.backups().add(FakeOnlineAccounts::userIdOf(m_account), QStringLiteral("sealed"),
                             QString::fromLatin1(backup.counts),
                             QDateTime::fromString(QString::fromLatin1(backup.createAt), Qt::ISODate));
}

Status OnlineSample::signIn()
{
    // The user is built from the account record itself, so no login form or password is involved.
    Result<std::shared_ptr<UserModel>> user = UserModel::fromJson(m_account);
    if (!user)
        return Status::failure(user.error());
    return EventWait::forStatus([&user](auto done) { Locator::get<UserServiceLogic>().addUser(user.value(), done); });
}

Status OnlineSample::openDialog(const QString &which)
{
    if (which == kCloudDialog) {
        CloudDownload::open();
        return {};
    }
    if (which == kAccountDialog) {
        GlassDialog::showNewDialog(true, new UserInfo, UserCard::kDialogWidth, UserCard::kDialogHeight, 0);
        return {};
    }
    if (which == kSyncDialog) {
        // The outcome is dropped: success here means that the sync was started, not that it
        // finished.
        HttpService::shared().autoSync([](Status) {});
        return {};
    }
    return Status::failure(QStringLiteral("--dialog wants cloud, account or sync, not ") + which);
}
