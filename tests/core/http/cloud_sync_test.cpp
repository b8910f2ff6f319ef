/*
 * Drives backup and restore end to end against an in-process fake of the online service. Edits
 * enter through the registered service logics, CloudSync seals and posts them to /synV2, and a
 * restore by backup id merges them into the store of the machine that asks. Outcomes are read in
 * three places: the returned Status, the notices the machine collected, and what the fake received
 * or the store holds. Machines are created one after another, and what passes between them lives
 * in the fake. The last test checks the size arithmetic of SyncBundle without any service.
 */
#include "backup_machine.h"

#include "core/common/locator.h"
#include "core/common/sync_encryption.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/user/sync_bundle.h"
#include "support/fake_online_service.h"
#include "support/full_disk_backend.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace backup_test;

namespace {

using Done = StoreBox::Done;

// The default password is the text the upload test searches for in the sealed content and expects
// back after the restore, so changing it here means changing it there too.
std::shared_ptr<HostModel> host(const QString &id, const QString &password = QStringLiteral("host-secret"))
{
    auto made = std::make_shared<HostModel>();
    made->id = id;
    made->name = QStringLiteral("主机 ") + id;
    made->ipAddress = QStringLiteral("10.0.0.1");
    made->username = QStringLiteral("root");
    made->password = password;
    return made;
}

// Turns a callback-style write into a plain result. The optional keeps "no callback yet" apart
// from a reported failure, so a write that never answers ends as the "never stored" failure once
// the wait gives up.
Status stored(const std::function<void(Done)> &write)
{
    std::optional<Status> outcome;
    write([&outcome](Status status) { outcome = status; });
    waitUntil([&outcome] { return outcome.has_value(); });
    return outcome.value_or(Status::failure(QStringLiteral("never stored")));
}

// One record in each of the eight collections.
void addOneOfEach(const QString &suffix)
{
    // Ids are built from the suffix, so records made with "a" and "b" never share an id. The merge
    // tests rely on this: after a restore each collection must hold both.
    auto command = std::make_shared<CommandModel>();
    command->id = QStringLiteral("cmd-") + suffix;
    command->name = QStringLiteral("列出");
    command->code = QStringLiteral("ls -la");
    auto key = std::make_shared<CertificateModel>();
    key->id = QStringLiteral("key-") + suffix;
    key->name = QStringLiteral("key");
    key->privateKey = QStringLiteral("-----BEGIN KEY-----");
    key->privateKeyPassword = QStringLiteral("key-pass");
    auto group = std::make_shared<GroupModel>();
    group->id = QStringLiteral("grp-") + suffix;
    group->name = QStringLiteral("g");
    group->color = QStringLiteral("FF112233");
    auto commandGroup = std::make_shared<CommandGroupModel>();
    commandGroup->id = QStringLiteral("cg-") + suffix;
    commandGroup->name = QStringLiteral("cg");
    auto note = std::make_shared<NoteModel>();
    note->id = QStringLiteral("note-") + suffix;
    note->title = QStringLiteral("笔记");
    note->content = QStringLiteral("[]");
    // A fixed UTC time keeps the serialized note the same on each run, and the note group below
    // reuses it.
    note->createdAt = note->updatedAt = QDateTime::fromString(QStringLiteral("2024-01-02T03:04:05Z"), Qt::ISODate);
    auto noteGroup = std::make_shared<NoteGroupModel>();
    noteGroup->id = QStringLiteral("ng-") + suffix;
    noteGroup->name = QStringLiteral("ng");
    noteGroup->createdAt = noteGroup->updatedAt = note->createdAt;
    auto forward = std::make_shared<ForwardModel>();
    forward->uuid = QStringLiteral("fwd-") + suffix;
    // Points at the host with the same suffix, which the first entry of the list below adds before
    // this forward is written.
    forward->hostUUID = QStringLiteral("host-") + suffix;
    forward->localPort = QStringLiteral("8080");
    // Each entry still lacks its completion callback, which stored() supplies. The lambdas capture
    // by reference and are therefore used up before this function returns.
    const std::function<void(Done)> writes[] = {
        [&](Done d) { Locator::get<HostServiceLogic>().addHost(host(QStringLiteral("host-") + suffix), d); },
        [&](Done d) { Locator::get<CommandServiceLogic>().addCommand(command, d); },
        [&](Done d) { Locator::get<CertificateServiceLogic>().addCertificate(key, d); },
        [&](Done d) { Locator::get<GroupServiceLogic>().addGroup(group, d); },
        [&](Done d) { Locator::get<CommandServiceLogic>().addCommandGroup(commandGroup, d); },
        [&](Done d) { Locator::get<NotesServiceLogic>().addNote(note, d); },
        [&](Done d) { Locator::get<NoteGroupsServiceLogic>().addGroup(noteGroup, d); },
        [&](Done d) { Locator::get<ForwardServiceLogic>().addForward(forward, d); },
    };
    // Written one at a time, each finishing before the next starts. A fatal assertion needs a void
    // function and leaves only this helper, so the calling test carries on after a failure here.
    for (const auto &write : writes)
        ASSERT_TRUE(stored(write));
}

// Title and message must both match exactly and within the same notice, at whatever position it
// stands. The expected texts are UTF-8 bytes, hence the conversion before comparing.
bool shown(const QList<BackupMachine::Notice> &notices, const char *title, const char *message)
{
    for (const BackupMachine::Notice &notice : notices) {
        if (notice.title == QString::fromUtf8(title) && notice.message == QString::fromUtf8(message))
            return true;
    }
    return false;
}

// Keys records by id so that two collections can be compared whatever their order. Forwards carry
// "uuid" in place of "id", so that field is tried first. A repeated id overwrites the earlier
// entry, which makes the result smaller than the array.
QJsonObject byId(const QJsonArray &records)
{
    QJsonObject keyed;
    for (const QJsonValue &record : records) {
        const QJsonObject object = record.toObject();
        keyed.insert(object.contains(QStringLiteral("uuid")) ? object.value(QStringLiteral("uuid")).toString()
                                                             : object.value(QStringLiteral("id")).toString(),
                     object);
    }
    return keyed;
}

// Owns the fake service and one account on it. Both are members, so they outlive the machines that
// the test bodies create as locals.
class CloudSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test talks to a service
        // that isn't listening.
        ASSERT_TRUE(m_fake.isListening());
        m_account = m_fake.accounts().add(QStringLiteral("alice"), QStringLiteral("secret"),
                                          QStringLiteral("alice@example.com"));
    }

    // Counts only POST requests, because the same path also answers the GET that lists backups.
    int uploadsSeen() const
    {
        int count = 0;
        for (const FakeOnlineRequest &request : m_fake.requestsTo(QStringLiteral("/synV2")))
            count += request.method == "POST" ? 1 : 0;
        return count;
    }

    // A backup on the service whose plaintext is `text`, sealed as the client would.
    QString storeBackup(const QByteArray &text, const QString &password = QStringLiteral("backup-pw"))
    {
        // Starts out empty for seal() and is not needed afterwards, as a restore has only the
        // password to go by.
        QByteArray key;
        const Result<QString> content =
            SyncEncryption::seal(password, {10, 8, 1}, QByteArray(16, 's'), key, text);
        // A non-fatal check, since fatal assertions can't be used in a function that returns a
        // value.
        EXPECT_TRUE(content);
        return m_fake.backups()
            .add(FakeOnlineAccounts::userIdOf(m_account), content.value(), QStringLiteral("{}"))
            .value(QStringLiteral("id"))
            .toString();
    }

    // Shared by all machines of a test, so request counts and stored backups add up across them
    // until they are cleared.
    FakeOnlineService m_fake;
    // The account as the fake returned it, used both to sign machines in and to own the backups
    // that storeBackup() adds.
    QJsonObject m_account;
};

} // namespace

// Covers the whole round trip. Machine b holds records of its own before the restore, so the test
// can tell a merge from a replacement.
TEST_F(CloudSyncTest, UploadFromOneMachineRestoresOnAnotherWithoutDeleting)
{
    // Declared outside the block because machine a must be destroyed before b is created, while
    // its records are still needed for the comparison.
    QJsonObject uploaded;
    {
        BackupMachine a(m_fake.baseUrl());
        a.signIn(m_account);
        addOneOfEach(QStringLiteral("a"));
        ASSERT_TRUE(a.upload());
        // The first upload has no stored password and must ask once. The second one below must
        // leave the count at 1.
        EXPECT_EQ(a.prompts, 1);
        EXPECT_EQ(a.storedBackupPassword(), QStringLiteral("backup-pw"));
        EXPECT_TRUE(shown(a.toasts, CloudSync::kSyncedTitle, CloudSync::kSyncedText));
        uploaded = a.collections();
        ASSERT_TRUE(a.upload());
        EXPECT_EQ(a.prompts, 1) << "the stored password is used";
    }
    // Each upload adds a backup rather than replacing the previous one, so first() is the one made
    // right before the snapshot in `uploaded`.
    ASSERT_EQ(m_fake.backups().all().size(), 2);
    const QJsonObject backup = m_fake.backups().all().first();
    const QString content = backup.value(QStringLiteral("content")).toString();
    // The host's password must not be readable in what reaches the service.
    EXPECT_FALSE(content.contains(QStringLiteral("host-secret")));
    const QJsonObject counts = QJsonDocument::fromJson(backup.value(QStringLiteral("numberContent")).toString().toUtf8()).object();
    // Compared as text, so the order of the keys and the absence of spaces count as well. The loop
    // below then reads the same text as JSON and checks each collection by its key.
    EXPECT_EQ(backup.value(QStringLiteral("numberContent")).toString(),
              QStringLiteral("{\"hosts\":1,\"commands\":1,\"certificates\":1,\"groups\":1,\"commandGroups\":1,"
                             "\"notes\":1,\"noteGroups\":1,\"forwards\":1,\"size\":%1}")
                  .arg(SyncBundle::sizeOf(content)));
    for (const char *key : SyncBundle::kKeys)
        EXPECT_EQ(counts.value(QString::fromLatin1(key)).toInt(), 1) << key;
    EXPECT_EQ(counts.value(QStringLiteral("size")).toInteger(), SyncBundle::sizeOf(content));

    BackupMachine b(m_fake.baseUrl());
    b.signIn(m_account);
    addOneOfEach(QStringLiteral("b"));
    ASSERT_TRUE(b.restore(backup.value(QStringLiteral("id")).toString()));
    EXPECT_TRUE(shown(b.snackbars, CloudSync::kSuccessTitle, CloudSync::kRestored));
    const QJsonObject restored = b.collections();
    for (const char *key : SyncBundle::kKeys) {
        const QJsonObject mine = byId(restored.value(QString::fromLatin1(key)).toArray());
        const QJsonObject theirs = byId(uploaded.value(QString::fromLatin1(key)).toArray());
        // One record with suffix "a" from the backup and one with suffix "b" made here. A
        // replacing restore would leave 1.
        EXPECT_EQ(mine.size(), 2) << key << ": the backup's record and the local one";
        // Walks only the backup's ids and compares whole objects, so a field lost or altered on
        // the way through sealing and merging shows up with its collection and id.
        for (const QString &id : theirs.keys())
            EXPECT_EQ(mine.value(id), theirs.value(id)) << key << " " << id.toStdString();
    }
    EXPECT_EQ(Locator::get<HostServiceLogic>().getHostById(QStringLiteral("host-a"))->password, QStringLiteral("host-secret"));
    EXPECT_TRUE(b.hookErrors.isEmpty()) << b.hookErrors.join('\n').toStdString();
}

// The collections are written one after the other; a failed one stops the merge, and the user
// learns which went in. A second restore once there is room completes it.
TEST_F(CloudSyncTest, RestoreStoppedByAFullDiskSaysWhichCollectionsWentIn)
{
    // Outlives machine a, whose block has to end before b can take over the data folder.
    QString id;
    {
        BackupMachine a(m_fake.baseUrl());
        a.signIn(m_account);
        addOneOfEach(QStringLiteral("a"));
        ASSERT_TRUE(a.upload());
        id = m_fake.backups().all().first().value(QStringLiteral("id")).toString();
    }
    auto files = std::make_unique<FullDiskBackend>();
    // Taken before ownership moves into the machine. Moving a unique_ptr leaves the object where
    // it is, so the reference stays valid for as long as b lives.
    FullDiskBackend &disk = *files;
    BackupMachine b(m_fake.baseUrl(), {}, std::move(files));
    b.signIn(m_account);
    addOneOfEach(QStringLiteral("b"));
    // Set only after b's own records are written, as otherwise adding its certificate would fail
    // already. Certificates are the third collection in the merge, so two succeed before the stop.
    disk.fill(QStringLiteral("certificates.kvs"));

    EXPECT_FALSE(b.restore(id));
    ASSERT_FALSE(b.snackbars.isEmpty());
    const BackupMachine::Notice told = b.snackbars.last();
    EXPECT_EQ(told.title, QString::fromUtf8(CloudSync::kErrorTitle));
    // The message has a general first line and a detail line naming both groups of collections and
    // the cause.
    const QStringList lines = told.message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << told.message.toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8(CloudSync::kRestoreFailed));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Merged: hosts, commands. Not merged: private keys, host groups, "
                                                   "command groups, notes, note groups, tunnels. Cannot write ")))
        << lines[1].toStdString();
    // Only the start and the end are compared, because the folder part of the path differs from
    // run to run.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("certificates.kvs: ") + FullDiskBackend::kNoSpace)) << lines[1].toStdString();
    std::cout << "told: " << told.title.toStdString() << " / " << told.message.toStdString() << std::endl;

    // Puts the record counts of all collections in one line, in the order of kKeys, so a single
    // comparison covers the whole store.
    const auto counts = [&b] {
        const QJsonObject held = b.collections();
        QStringList counted;
        for (const char *key : SyncBundle::kKeys)
            counted << QStringLiteral("%1=%2").arg(QString::fromLatin1(key)).arg(held.value(QString::fromLatin1(key)).toArray().size());
        return counted.join(QLatin1Char(' '));
    };
    const QString partly = counts();
    std::cout << "held after the failed restore: " << partly.toStdString() << std::endl;
    // Hosts and commands hold 2 because they were merged before the stop. Certificates and
    // everything after them still hold just the local record.
    EXPECT_EQ(partly, QStringLiteral("hosts=2 commands=2 certificates=1 groups=1 commandGroups=1 notes=1 noteGroups=1 forwards=1"));

    disk.clear();
    // Hosts and commands are merged a second time here and must stay at 2 instead of growing to 3,
    // since records with a known id are not added again.
    ASSERT_TRUE(b.restore(id));
    EXPECT_EQ(counts(), QStringLiteral("hosts=2 commands=2 certificates=2 groups=2 commandGroups=2 notes=2 noteGroups=2 forwards=2"));
}

// Without a usable password nothing may leave the machine. upload() still returns success in these
// cases, and the user learns the reason from a toast.
TEST_F(CloudSyncTest, PasswordPromptRefusalsSendNothing)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        // An empty entry stands for a cancelled prompt. In the signed-out case it plays no part,
        // as that toast is about the missing account.
        CloudSync::PasswordEntry entry;
        const char *title;
        const char *message;
    };
    const Case cases[] = {
        {"signed out", false, {}, CloudSync::kNotSignedInTitle, CloudSync::kNotSignedInText},
        {"cancel", true, {}, CloudSync::kHintTitle, CloudSync::kEmptyInput},
        {"repeat empty", true, {QStringLiteral("x"), QString()}, CloudSync::kHintTitle, CloudSync::kEmptyInput},
        {"mismatch", true, {QStringLiteral("x"), QStringLiteral("y")}, CloudSync::kHintTitle, CloudSync::kMismatch},
    };
    for (const Case &each : cases) {
        // A new machine for each case, so neither toasts nor a stored password carry over from the
        // one before.
        BackupMachine machine(m_fake.baseUrl());
        if (each.signedIn)
            machine.signIn(m_account);
        machine.answer = each.entry;
        EXPECT_TRUE(machine.upload()) << each.name;
        EXPECT_TRUE(shown(machine.toasts, each.title, each.message)) << each.name;
        EXPECT_EQ(machine.storedBackupPassword(), QString()) << each.name;
    }
    // The fake is shared by the four machines, so this one count covers all the cases.
    EXPECT_EQ(uploadsSeen(), 0);
}

// Checks that the synced toast depends on an accepted reply. First come three kinds of failing
// reply, each on a new machine, then a token that is revoked between two uploads.
TEST_F(CloudSyncTest, RefusedOrDroppedUploadNeverReportsSuccess)
{
    const std::pair<const char *, FakeOnlineReply> replies[] = {
        {"refused", FakeOnlineReply::refused(QStringLiteral("存储已满"))},
        {"dropped", FakeOnlineReply::dropped()},
        {"status 500", FakeOnlineReply::status(500)},
    };
    for (const auto &[name, reply] : replies) {
        // The handler keeps its own copy of the reply, so it doesn't depend on the loop variable.
        // Each pass routes the same path anew.
        m_fake.route("POST", "/synV2", [reply](const FakeOnlineRequest &) { return reply; });
        BackupMachine machine(m_fake.baseUrl());
        machine.signIn(m_account);
        EXPECT_FALSE(machine.upload()) << name;
        EXPECT_FALSE(shown(machine.toasts, CloudSync::kSyncedTitle, CloudSync::kSyncedText)) << name;
        EXPECT_TRUE(shown(machine.snackbars, CloudSync::kErrorTitle, CloudSync::kUploadFailed)) << name;
    }
    // A token the service no longer knows: the sign-out of "401", and still no success.
    m_fake.route("POST", "/synV2", m_fake.accounts().guarded([](const auto &, const auto &) { return FakeOnlineReply::ok(); }));
    BackupMachine machine(m_fake.baseUrl());
    machine.signIn(m_account);
    // This upload must pass, to show that the guarded route accepts the token as long as the fake
    // knows it. The next failure is then due to the revocation alone.
    ASSERT_TRUE(machine.upload());
    m_fake.accounts().revokeToken(QStringLiteral("alice"));
    EXPECT_FALSE(machine.upload());
    EXPECT_TRUE(shown(machine.toasts, "操作失败", "未登录，请先进行登录"));
    // Counts the toasts instead of looking for one, because the first upload has rightly shown it
    // once already.
    const auto synced = std::count_if(machine.toasts.begin(), machine.toasts.end(), [](const auto &toast) {
        return toast.title == QString::fromUtf8(CloudSync::kSyncedTitle);
    });
    EXPECT_EQ(synced, 1) << "only the upload before the token was revoked";
}

// A backup that can't be read in full must leave the store as it was. The cases fail at different
// stages, from fetching through decrypting to reading single records, and each has to show the
// general restore error.
TEST_F(CloudSyncTest, DamagedBackupsWriteNothing)
{
    // The host is well formed and comes before the broken command 42. It must not be stored
    // either, which holds only if the whole bundle is read before the first write.
    QByteArray oneBadElement = QByteArrayLiteral(
        "{\"hosts\":[{\"id\":\"h-new\",\"name\":\"n\",\"ipAddress\":\"a\",\"port\":22,\"groupId\":\"\","
        "\"username\":\"u\",\"connectionType\":0,\"encoding\":\"utf-8\",\"syncStatus\":0,\"version\":1}],"
        "\"commands\":[42],\"certificates\":[],\"groups\":[],\"commandGroups\":[],\"notes\":[],\"noteGroups\":[]}");
    // Sealed correctly, with only one collection inside. It serves as a case of its own and as the
    // source of the two damaged envelopes, so it has to be the last backup when the next statement
    // fetches it.
    const QString good = storeBackup(QByteArrayLiteral("{\"hosts\":[]}"));
    QByteArray envelope = QByteArray::fromBase64(
        m_fake.backups().all().last().value(QStringLiteral("content")).toString().toLatin1());
    // Flips the lowest bit of the last byte, so 0x40 would become 0x41. The length and the rest of
    // the envelope stay intact, and only decryption can notice the change.
    envelope[envelope.size() - 1] = char(envelope.back() ^ 1);
    const QString tampered = m_fake.backups()
                                 .add(FakeOnlineAccounts::userIdOf(m_account), QString::fromLatin1(envelope.toBase64()),
                                      QStringLiteral("{}"))
                                 .value(QStringLiteral("id"))
                                 .toString();
    // Thirty bytes are too few for a complete envelope, so this is reported as damaged and not as
    // a wrong password.
    const QString truncated = m_fake.backups()
                                  .add(FakeOnlineAccounts::userIdOf(m_account), QString::fromLatin1(envelope.left(30).toBase64()),
                                       QStringLiteral("{}"))
                                  .value(QStringLiteral("id"))
                                  .toString();
    struct Case
    {
        const char *name;
        QString id;
        // Which of the two special toasts must appear. Both are checked in each case, so a toast
        // that shows up where it isn't expected fails the test too.
        bool decryptWarning;
        bool damagedWarning;
    };
    const Case cases[] = {
        {"tag flipped", tampered, true, false},
        {"wrong password", storeBackup(QByteArrayLiteral("{}"), QStringLiteral("other")), true, false},
        {"truncated", truncated, false, true},
        {"missing collections", good, false, false},
        {"one bad element", storeBackup(oneBadElement), false, false},
        {"not JSON", storeBackup(QByteArrayLiteral("garbage")), false, false},
        {"no such backup", QStringLiteral("missing"), false, false},
    };
    for (const Case &each : cases) {
        BackupMachine machine(m_fake.baseUrl());
        machine.signIn(m_account);
        // Taken right before the restore and compared afterwards across the collections, so even a
        // single record written by a failed restore is caught.
        const QJsonObject before = machine.collections();
        EXPECT_FALSE(machine.restore(each.id)) << each.name;
        EXPECT_EQ(machine.collections(), before) << each.name;
        EXPECT_EQ(shown(machine.toasts, CloudSync::kDecryptTitle, CloudSync::kDecryptText), each.decryptWarning)
            << each.name;
        EXPECT_EQ(shown(machine.toasts, CloudSync::kDecryptTitle, CloudSync::kDamagedText), each.damagedWarning)
            << each.name;
        EXPECT_TRUE(shown(machine.snackbars, CloudSync::kErrorTitle, CloudSync::kRestoreFailed)) << each.name;
        EXPECT_FALSE(shown(machine.snackbars, CloudSync::kSuccessTitle, CloudSync::kRestored)) << each.name;
    }
}

// With sync_time 2 every write asks for an upload; a restore's writes and a burst of edits
// still give one upload running and at most one after it.
TEST_F(CloudSyncTest, ChangesAfterEachWriteDoNotStormTheService)
{
    // Fifty hosts make a merge with many records, with ids r0 to r49.
    JsonElements hosts;
    for (int i = 0; i < 50; ++i)
        hosts.emplace_back(host(QStringLiteral("r%1").arg(i))->toJson());
    SyncBundle bundle;
    // Index 0 is the hosts collection, as the count of 50 hosts after the restore confirms.
    bundle.collections[0] = hosts;
    const QString id = storeBackup(bundle.text());

    BackupMachine machine(m_fake.baseUrl());
    machine.signIn(m_account);
    // Set before the restore, so that the merge's own writes ask for uploads too.
    machine.setSyncTime(2);
    ASSERT_TRUE(machine.restore(id));
    // The restore can report its end while the upload it caused is still under way, so the
    // requests are counted only once the sync is idle.
    ASSERT_TRUE(waitUntil([&] { return machine.cloud().isIdle(); }));
    EXPECT_EQ(Locator::get<HostServiceLogic>().state.hosts.size(), 50);
    EXPECT_EQ(uploadsSeen(), 1) << "one upload after the merge, none from inside it";

    // The first upload's reply waits until every edit is written.
    m_fake.clearRequests();
    // With the reply held back, the first upload stays unfinished while the edits go on, and the
    // requests they make have to be folded into one.
    m_fake.holdReplies(QStringLiteral("/synV2"), true);
    // Started without waiting for each write, so the twenty edits arrive as a burst.
    for (int i = 0; i < 20; ++i)
        Locator::get<HostServiceLogic>().addHost(host(QStringLiteral("e%1").arg(i)));
    ASSERT_TRUE(waitUntil([&] {
        // 50 restored hosts plus 20 new ones make 70. Exactly one held reply shows that no second
        // upload started beside the first.
        return Locator::get<HostServiceLogic>().state.hosts.size() == 70 && m_fake.heldCount() == 1;
    }));
    ASSERT_TRUE(waitUntil([&] {
        // Released on each poll and not just once, because holding stays switched on and the
        // follow-up upload's reply is held as well. A single release would never let the sync
        // become idle.
        m_fake.releaseHeld();
        return machine.cloud().isIdle();
    }));
    // One upload was running during the edits, and one more follows to carry what came too late
    // for it.
    EXPECT_EQ(uploadsSeen(), 2);
    EXPECT_TRUE(machine.hookErrors.isEmpty()) << machine.hookErrors.join('\n').toStdString();
}

// The pairs sit on both sides of each half: 511 bytes are just under 0.5 KiB and give 0, 512 give
// 1, 1535 are just under 1.5 and give 1, 1536 give 2.
TEST(SyncBundleTest, SizeIsKibibytesRoundedHalfUp)
{
    const std::pair<int, qint64> cases[] = {{0, 0}, {511, 0}, {512, 1}, {1535, 1}, {1536, 2}, {2048, 2}};
    for (const auto &[bytes, size] : cases)
        EXPECT_EQ(SyncBundle::sizeOf(QString(bytes, u'A')), size) << bytes;
    // The character takes three bytes in UTF-8, so 171 of them are 513 bytes and round to 1.
    // Counting characters would give 171 and round to 0.
    EXPECT_EQ(SyncBundle::sizeOf(QString(171, u'密')), 1) << "UTF-8 bytes, not characters";
}
