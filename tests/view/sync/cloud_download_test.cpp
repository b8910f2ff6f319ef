/*
 * Drives the cloud backup list against a fake online service: the dialog with its cards, and the
 * logic behind it for deleting a backup, resetting the backup password and loading the list. A
 * BackupMachine plays the signed-in client and collects toasts and password prompts. Requests
 * finish asynchronously, so the tests wait on a callback flag or on the service's request log
 * before they look at HostsState, which holds the loaded list.
 */
#include "core/http/backup_machine.h"

#include "core/common/locator.h"
#include "core/logic/user/user_service_logic.h"
#include "support/fake_online_service.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/sync/cloud_card.h"
#include "view/desktop/sync/cloud_download.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace backup_test;

namespace {

// Title and message must match within the same notice, so a right title with a wrong text does not
// count.
bool shown(const QList<BackupMachine::Notice> &notices, const char *title, const QString &message)
{
    for (const BackupMachine::Notice &notice : notices) {
        if (notice.title == QString::fromUtf8(title) && notice.message == message)
            return true;
    }
    return false;
}

class CloudDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.isListening());
        m_account = m_fake.accounts().add(QStringLiteral("bob"), QStringLiteral("pw"), QStringLiteral("b@x"));
        // The machine needs the service's base URL, so it is built here, once the service is known
        // to be listening, and not as a plain member.
        m_machine.emplace(m_fake.baseUrl(), &AppStartup::registerServices);
        m_machine->signIn(m_account);
    }
    void TearDown() override { m_machine.reset(); }

    // Stores a backup for the signed-in account and returns its id. counts is passed on as raw
    // text, so a test can store something that is not JSON.
    QString addBackup(const QString &counts)
    {
        return m_fake.backups()
            .add(FakeOnlineAccounts::userIdOf(m_account), QStringLiteral("x"), counts)
            .value(QStringLiteral("id"))
            .toString();
    }

    // A dialog that has loaded the list once.
    std::unique_ptr<CloudDownload> openDialog()
    {
        auto dialog = std::make_unique<CloudDownload>();
        m_fake.clearRequests();
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !m_fake.requestsTo(QStringLiteral("/synV2")).isEmpty(); }));
        // The request being logged does not mean its reply has reached the dialog. The condition
        // stays false, so this is simply a pause of 200 ms for the reply to be shown.
        waitUntil([] { return false; }, 200);
        return dialog;
    }

    HostsState &hostsState() { return Locator::getOrPut<HostsLogic>().state(); }

    FakeOnlineService m_fake;
    QJsonObject m_account;
    std::optional<BackupMachine> m_machine;
};

} // namespace

TEST_F(CloudDownloadTest, ShowsOneCardPerBackupOrTheEmptyText)
{
    std::unique_ptr<CloudDownload> empty = openDialog();
    EXPECT_TRUE(empty->cards().isEmpty());
    EXPECT_FALSE(empty->emptyLabel()->isHidden());
    EXPECT_EQ(empty->emptyLabel()->text(), QString::fromUtf8(CloudDownload::kEmpty));
    empty.reset();

    addBackup(QStringLiteral("{\"hosts\":3,\"commands\":4,\"certificates\":1,\"groups\":1,\"commandGroups\":1,"
                             "\"notes\":5,\"noteGroups\":1,\"forwards\":0,\"size\":0}"));
    // Counts that cannot be parsed must still give a card, with dashes in place of numbers. The
    // first backup shows its hosts, commands, notes and size: 3, 4, 5 and 0 kb.
    addBackup(QStringLiteral("not json"));
    std::unique_ptr<CloudDownload> dialog = openDialog();
    ASSERT_EQ(dialog->cards().size(), 2);
    EXPECT_TRUE(dialog->emptyLabel()->isHidden());
    EXPECT_EQ(dialog->cards()[0]->itemTexts(), (QStringList{"3", "4", "5", "0 kb"}));
    EXPECT_EQ(dialog->cards()[1]->itemTexts(), (QStringList{"-", "-", "-", "- kb"}));
    EXPECT_TRUE(dialog->cards()[0]->titleText().startsWith(QString::fromUtf8(CloudCard::kTimePrefix)));
}

TEST_F(CloudDownloadTest, DeleteSaysDeletedOnlyWhenTheServiceDeleted)
{
    const QString kept = addBackup(QStringLiteral("{}"));
    const QString gone = addBackup(QStringLiteral("{}"));
    CloudDownloadLogic logic;
    bool reloaded = false;
    logic.remove(gone, [&reloaded] { reloaded = true; });
    // The callback also runs after a refused delete, as the second half shows, so it signals the
    // end of the operation and not success. The outcome has to be read from the toasts and the
    // list.
    ASSERT_TRUE(waitUntil([&reloaded] { return reloaded; }));
    EXPECT_TRUE(shown(m_machine->toasts, CloudDownloadLogic::kDeletedTitle, QString::fromUtf8(CloudDownloadLogic::kDeletedText)));
    ASSERT_EQ(hostsState().clouds.size(), 1);
    EXPECT_EQ(hostsState().clouds.at(0).id, kept);

    // Clearing drops the success notice of the first delete, which would otherwise break the check
    // that none is shown after the refusal.
    m_machine->toasts.clear();
    m_fake.route("POST", "/synV2/remove/*", [](const FakeOnlineRequest &) {
        return FakeOnlineReply::refused(QStringLiteral("备份正在使用"));
    });
    reloaded = false;
    logic.remove(kept, [&reloaded] { reloaded = true; });
    ASSERT_TRUE(waitUntil([&reloaded] { return reloaded; }));
    EXPECT_FALSE(shown(m_machine->toasts, CloudDownloadLogic::kDeletedTitle, QString::fromUtf8(CloudDownloadLogic::kDeletedText)));
    EXPECT_TRUE(shown(m_machine->toasts, CloudDownloadLogic::kDeleteFailedTitle, QStringLiteral("备份正在使用")));
    EXPECT_EQ(hostsState().clouds.size(), 1);
}

TEST_F(CloudDownloadTest, ResetClearsThePasswordSoTheNextRestoreAsksAgain)
{
    ASSERT_TRUE(m_machine->upload());
    // The first upload asks for the password once. The restore after the reset must ask again,
    // which brings the count to 2.
    ASSERT_EQ(m_machine->prompts, 1);
    CloudDownloadLogic logic;
    bool reset = false;
    logic.resetSyncPassword([&reset] { reset = true; });
    ASSERT_TRUE(waitUntil([&reset] { return reset; }));
    EXPECT_EQ(m_machine->storedBackupPassword(), QString());
    EXPECT_TRUE(shown(m_machine->toasts, CloudDownloadLogic::kResetTitle, QString::fromUtf8(CloudDownloadLogic::kResetText)));
    ASSERT_TRUE(m_machine->restore(m_fake.backups().all().first().value(QStringLiteral("id")).toString()));
    EXPECT_EQ(m_machine->prompts, 2);
}

TEST_F(CloudDownloadTest, AnotherAccountNeverSeesTheListOfTheFirst)
{
    addBackup(QStringLiteral("{}"));
    HostsLogic &hosts = Locator::getOrPut<HostsLogic>();
    bool loaded = false;
    hosts.getClouds([&loaded] { loaded = true; });
    ASSERT_TRUE(waitUntil([&loaded] { return loaded; }));
    ASSERT_EQ(hosts.state().clouds.size(), 1);

    // A reload started for the first account answers after the switch.
    m_fake.holdReplies(QStringLiteral("/synV2"), true);
    // The flag tells when the late reply has been handled. Checking the list before that would
    // pass without testing anything, since the list is already empty after the switch.
    bool stale = false;
    hosts.getClouds([&stale] { stale = true; });
    ASSERT_TRUE(waitUntil([&] { return m_fake.heldCount() == 1; }));
    m_machine->signIn(m_fake.accounts().add(QStringLiteral("carol"), QStringLiteral("pw"), QStringLiteral("c@x")));
    // The switch of account itself empties the list, before the held reply is let go.
    EXPECT_EQ(hosts.state().clouds.size(), 0);
    m_fake.releaseHeld();
    ASSERT_TRUE(waitUntil([&stale] { return stale; }));
    EXPECT_EQ(hosts.state().clouds.size(), 0);
}

TEST_F(CloudDownloadTest, ClosingTheDialogWhileItLoadsIsSafe)
{
    addBackup(QStringLiteral("{}"));
    m_fake.holdReplies(QStringLiteral("/synV2"), true);
    auto dialog = std::make_unique<CloudDownload>();
    dialog->show();
    ASSERT_TRUE(waitUntil([&] { return m_fake.heldCount() == 1; }));
    // The dialog is destroyed while its request is held, so the reply arrives with no dialog left.
    // It must still fill the shared state, which the last line waits for.
    dialog.reset();
    m_fake.releaseHeld();
    EXPECT_TRUE(waitUntil([&] { return Locator::getOrPut<HostsLogic>().state().clouds.size() == 1; }));
}
