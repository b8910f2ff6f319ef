/*
 * Runs the quit flow with its default upload against a fake online service and checks for one
 * password prompt, one upload and then the exit. The account and the sync time must be in place
 * before run. Exit only sets a flag, so the test lives on to count requests.
 */
#include "view/desktop/home/quit_flow.h"

#include "core/common/locator.h"
#include "core/http/backup_machine.h"
#include "core/logic/config/config_service_logic.h"
#include "support/fake_online_service.h"

#include <gtest/gtest.h>

using namespace backup_test;

TEST(QuitFlowBackupTest, QuittingWithBackupBeforeCloseAsksForThePasswordAndUploads)
{
    FakeOnlineService fake;
    ASSERT_TRUE(fake.isListening());
    const QJsonObject account =
        fake.accounts().add(QStringLiteral("alice"), QStringLiteral("secret"), QStringLiteral("alice@example.com"));
    BackupMachine machine(fake.baseUrl());
    machine.signIn(account);
    machine.setSyncTime(QuitFlow::kSyncBeforeQuit);
    bool exited = false;
    QuitFlow quit(Locator::get<ConfigServiceLogic>(), QuitFlow::defaultUpload(), [&exited] { exited = true; });
    quit.run();
    ASSERT_TRUE(waitUntil([&exited] { return exited; }));
    EXPECT_EQ(machine.prompts, 1);
    int uploads = 0;
    // Only POST requests count as uploads; others to this path are passed over.
    for (const FakeOnlineRequest &request : fake.requestsTo(QStringLiteral("/synV2")))
        uploads += request.method == "POST" ? 1 : 0;
    EXPECT_EQ(uploads, 1);
}
