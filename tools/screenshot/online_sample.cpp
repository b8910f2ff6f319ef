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

namespace {
struct Backup
{
    const char *createAt;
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
    const QString name = QStringLiteral("alice");
    m_fake.accounts().add(name, QStringLiteral("secret"), QStringLiteral("alice@example.com"));
    m_fake.accounts().set(name, QStringLiteral("id"), QStringLiteral("20240501873"));
    m_fake.accounts().set(name, QStringLiteral("createAt"),
                          QDateTime::currentDateTime().addDays(-412).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_account = m_fake.accounts().byName(name).value();
    for (const Backup &backup : kBackups)
        m_fake.backups().add(FakeOnlineAccounts::userIdOf(m_account), QStringLiteral("sealed"),
                             QString::fromLatin1(backup.counts),
                             QDateTime::fromString(QString::fromLatin1(backup.createAt), Qt::ISODate));
}

Status OnlineSample::signIn()
{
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
        HttpService::shared().autoSync([](Status) {});
        return {};
    }
    return Status::failure(QStringLiteral("--dialog wants cloud, account or sync, not ") + which);
}
