/*
 * Checks rules the repositories keep when records are written: how versions rise, which writes
 * start a backup upload, what adding over a key or deleting an absent one does, and what happens
 * before a collection is open or on a second registration. Rules shared by several repositories
 * run from tables whose entries hide the concrete types behind std::function. Writes mostly go
 * through wait, which turns the event loop until the callback has come and follow-up work has
 * settled; then the tests read the repository state, the upload counter or the store file.
 */
#include "core/common/locator.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "core/model/store_json.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace {

using RepositoryRulesTest = LogicFixture;

// Makes a minimal record that the store accepts, for models that have an id member.
template <typename Model>
std::shared_ptr<Model> withId(const QString &id)
{
    auto made = std::make_shared<Model>();
    made->id = id;
    // The store writes no invalid time.
    const QDateTime time(QDate(2024, 3, 5), QTime(12, 0));
    // Decided at compile time per model, so a model without this member still compiles and simply
    // gets no time.
    if constexpr (requires { made->createdAt; })
        made->createdAt = time;
    if constexpr (requires { made->updatedAt; })
        made->updatedAt = time;
    return made;
}

// For models that carry a version. It starts at 5, so that a raised version, a kept one and a
// fresh zero can be told apart.
template <typename Model>
std::shared_ptr<Model> record(const QString &id, qint64 version = 5)
{
    auto made = withId<Model>(id);
    made->version = version;
    return made;
}

// The version a repository stores for the same record updated twice after its add, and for a
// record updated without ever being added.
struct VersionOutcome
{
    qint64 twiceUpdated;
    qint64 updatedUnlisted;
};

// Runs one add and two updates on the same object, then one update on a record that was not added.
// The member functions come in as pointers, so the same steps serve every kind in the table. The
// versions are read from the objects passed in, which relies on the repository raising the version
// in the caller's object.
template <typename Repo, typename Model>
VersionOutcome versionsOf(Repo &repo, void (Repo::*add)(std::shared_ptr<Model>, StoreBox::Done),
                          void (Repo::*update)(std::shared_ptr<Model>, StoreBox::Done))
{
    const auto listed = record<Model>("listed");
    EXPECT_TRUE(isOk(LogicFixture::wait([&](auto done) { (repo.*add)(listed, done); })));
    // From 5 the two updates lead to 6 and then 7.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(isOk(LogicFixture::wait([&](auto done) { (repo.*update)(listed, done); })));
    // Has an id of its own, so the repository finds no listed record to take a version from.
    const auto unlisted = record<Model>("unlisted");
    EXPECT_TRUE(isOk(LogicFixture::wait([&](auto done) { (repo.*update)(unlisted, done); })));
    return {listed->version, unlisted->version};
}

// Ties a kind of record to its run and to the two versions expected from it.
struct VersionCase
{
    const char *kind;
    std::function<VersionOutcome(LogicFixture &)> run;
    VersionOutcome expected;
};

// Repo and Model are deduced from the two pointers and vanish in the returned function, so kinds
// with different types fit into one table.
template <typename Repo, typename Model>
std::function<VersionOutcome(LogicFixture &)> versionRun(void (Repo::*add)(std::shared_ptr<Model>, StoreBox::Done),
                                                         void (Repo::*update)(std::shared_ptr<Model>, StoreBox::Done))
{
    return [add, update](LogicFixture &) {
        // Reuses a registered repository: commands and command groups live in the same one, and
        // its second use must not depend on a new registration.
        Repo &repo = Locator::getOrPut<Repo>();
        // A repository refuses writes until its collection is open, so its start has to finish
        // first.
        LogicFixture::settle();
        return versionsOf(repo, add, update);
    };
}

} // namespace

// Listed kinds take the listed record's version + 1 (the given one when not listed); private
// keys and command groups raise the given version, listed or not.
TEST_F(RepositoryRulesTest, VersionRules)
{
    // The second number makes the difference: an unlisted record given with version 5 is stored
    // with 5 where the listed record counts, and with 6 where the given version is raised.
    const std::vector<VersionCase> cases = {
        {"hosts", versionRun(&HostServiceLogic::addHost, &HostServiceLogic::updateHost), {7, 5}},
        {"host groups", versionRun(&GroupServiceLogic::addGroup, &GroupServiceLogic::updateGroup), {7, 5}},
        {"commands", versionRun(&CommandServiceLogic::addCommand, &CommandServiceLogic::updateCommand), {7, 5}},
        {"notes", versionRun(&NotesServiceLogic::addNote, &NotesServiceLogic::updateNote), {7, 5}},
        {"note groups", versionRun(&NoteGroupsServiceLogic::addGroup, &NoteGroupsServiceLogic::updateGroup), {7, 5}},
        {"private keys",
         versionRun(&CertificateServiceLogic::addCertificate, &CertificateServiceLogic::updateCertificate), {7, 6}},
        {"command groups",
         versionRun(&CommandServiceLogic::addCommandGroup, &CommandServiceLogic::updateCommandGroup), {7, 6}},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.kind);
        const VersionOutcome got = c.run(*this);
        EXPECT_EQ(got.twiceUpdated, c.expected.twiceUpdated);
        EXPECT_EQ(got.updatedUnlisted, c.expected.updatedUnlisted);
    }
}

// A listed record hidden by a filter counts as unlisted: its update keeps the given version.
TEST_F(RepositoryRulesTest, FilteredOutRecordKeepsItsGivenVersion)
{
    CommandServiceLogic &commands = start<CommandServiceLogic>();
    auto elsewhere = record<CommandModel>("elsewhere");
    elsewhere->groupId = QStringLiteral("other");
    ASSERT_TRUE(isOk(wait([&](auto done) { commands.addCommand(elsewhere, done); })));
    // Shows group "0", so the command stored under "other" leaves the list but stays in the store.
    ASSERT_TRUE(commands.fetchCommandByGroupId(QStringLiteral("0")).ok());
    EXPECT_EQ(commands.getCommandById("elsewhere"), nullptr);
    // A new object with version 3. If the stored record were consulted the result would be 6, from
    // 5 + 1; 3 shows that just the list counts.
    ASSERT_TRUE(isOk(wait([&](auto done) { commands.updateCommand(record<CommandModel>("elsewhere", 3), done); })));
    // The updated record is found again, so the update has also put it into the list.
    EXPECT_EQ(commands.getCommandById("elsewhere")->version, 3);

    NotesServiceLogic &notes = start<NotesServiceLogic>();
    auto note = record<NoteModel>("n");
    note->title = QStringLiteral("alpha");
    ASSERT_TRUE(isOk(wait([&](auto done) { notes.addNote(note, done); })));
    // The note is titled "alpha", so this keyword hides it and the update below meets the same
    // situation as the command above.
    ASSERT_TRUE(notes.fetchNotesByKeyword(QStringLiteral("beta")).ok());
    ASSERT_TRUE(isOk(wait([&](auto done) { notes.updateNote(record<NoteModel>("n", 3), done); })));
    EXPECT_EQ(notes.getNoteById("n")->version, 3);
}

namespace {

// One write, named for the trace, with the upload it should or should not cause.
struct SyncCase
{
    const char *operation;
    std::function<void(StoreBox::Done)> run;
    bool startsCheck;
};

// Lets a table entry reach its repository at the moment it runs and not when the table is built.
template <typename Repo>
Repo &repo()
{
    return Locator::getOrPut<Repo>();
}

// The order matters: for a given id the add comes before its updates and its delete, so a delete
// works on a record that exists.
std::vector<SyncCase> syncCases()
{
    using Done = StoreBox::Done;
    // Adds and updates of hosts, groups, keys, commands and notes start the check, while their
    // deletes do not. Hosts differ in one point: updateHost stays silent and editHost starts it.
    // Forwards, highlights, users, the skipped version and settings do not start it either.
    return {
        {"addHost", [](Done d) { repo<HostServiceLogic>().addHost(record<HostModel>("h"), d); }, true},
        {"updateHost", [](Done d) { repo<HostServiceLogic>().updateHost(record<HostModel>("h"), d); }, false},
        {"editHost", [](Done d) { repo<HostServiceLogic>().editHost(record<HostModel>("h"), d); }, true},
        {"deleteHost", [](Done d) { repo<HostServiceLogic>().deleteHost("h", d); }, false},
        {"addGroup", [](Done d) { repo<GroupServiceLogic>().addGroup(record<GroupModel>("g"), d); }, true},
        {"updateGroup", [](Done d) { repo<GroupServiceLogic>().updateGroup(record<GroupModel>("g"), d); }, true},
        {"deleteGroup", [](Done d) { repo<GroupServiceLogic>().deleteGroup("g", d); }, false},
        {"addCertificate",
         [](Done d) { repo<CertificateServiceLogic>().addCertificate(record<CertificateModel>("c"), d); }, true},
        {"updateCertificate",
         [](Done d) { repo<CertificateServiceLogic>().updateCertificate(record<CertificateModel>("c"), d); }, true},
        {"deleteCertificate", [](Done d) { repo<CertificateServiceLogic>().deleteCertificate("c", d); }, false},
        {"addCommand", [](Done d) { repo<CommandServiceLogic>().addCommand(record<CommandModel>("m"), d); }, true},
        {"updateCommand", [](Done d) { repo<CommandServiceLogic>().updateCommand(record<CommandModel>("m"), d); }, true},
        {"deleteCommand", [](Done d) { repo<CommandServiceLogic>().deleteCommand("m", d); }, false},
        {"addCommandGroup",
         [](Done d) { repo<CommandServiceLogic>().addCommandGroup(record<CommandGroupModel>("cg"), d); }, true},
        {"updateCommandGroup",
         [](Done d) { repo<CommandServiceLogic>().updateCommandGroup(record<CommandGroupModel>("cg"), d); }, true},
        {"deleteCommandGroup", [](Done d) { repo<CommandServiceLogic>().deleteCommandGroup("cg", d); }, false},
        {"addNote", [](Done d) { repo<NotesServiceLogic>().addNote(record<NoteModel>("n"), d); }, true},
        {"updateNote", [](Done d) { repo<NotesServiceLogic>().updateNote(record<NoteModel>("n"), d); }, true},
        {"deleteNote", [](Done d) { repo<NotesServiceLogic>().deleteNote("n", d); }, false},
        {"addGroup (notes)",
         [](Done d) { repo<NoteGroupsServiceLogic>().addGroup(record<NoteGroupModel>("ng"), d); }, true},
        {"updateGroup (notes)",
         [](Done d) { repo<NoteGroupsServiceLogic>().updateGroup(record<NoteGroupModel>("ng"), d); }, true},
        {"deleteGroup (notes)", [](Done d) { repo<NoteGroupsServiceLogic>().deleteGroup("ng", d); }, false},
        {"addForward",
         [](Done d) {
             // Built by hand because this model is keyed by uuid, whereas the helper above sets
             // id.
             auto forward = std::make_shared<ForwardModel>();
             forward->uuid = QStringLiteral("f");
             repo<ForwardServiceLogic>().addForward(forward, d);
         },
         false},
        {"addHighlight", [](Done d) { repo<HighlightServiceLogic>().addHighlight(withId<HighlightModel>("r"), d); },
         false},
        {"addUser",
         [](Done d) { repo<UserServiceLogic>().addUser(withId<UserModel>("u"), d); },
         false},
        {"updateSkipVersion", [](Done d) { repo<ActiveStatusServiceLogic>().updateSkipVersion(3, d); }, false},
        {"updateConfig", [](Done d) { repo<ConfigServiceLogic>().updateConfig("term_font_size", qint64(12), d); },
         false},
    };
}

} // namespace

TEST_F(RepositoryRulesTest, WritesThatStartTheBackupCheck)
{
    // With another value of this setting no write would upload, and the entries that expect one
    // would fail.
    setSyncTime(qint64(2));
    // The repositories are started before the loop, so that their collections are open when the
    // writes come and their start-up work is not counted.
    start<HostServiceLogic>();
    start<GroupServiceLogic>();
    start<CertificateServiceLogic>();
    start<CommandServiceLogic>();
    start<NotesServiceLogic>();
    start<NoteGroupsServiceLogic>();
    start<ForwardServiceLogic>();
    start<HighlightServiceLogic>();
    start<UserServiceLogic>();
    start<ActiveStatusServiceLogic>();
    for (const SyncCase &c : syncCases()) {
        SCOPED_TRACE(c.operation);
        // Reset per entry, so the number below belongs to one operation.
        uploads = 0;
        ASSERT_TRUE(isOk(wait(c.run)));
        // Exactly one upload is expected, so a write that starts the check twice fails as well.
        EXPECT_EQ(uploads, c.startsCheck ? 1 : 0);
    }
}

// Only "after each change" (2) uploads; a value of another kind does not count as 2.
TEST_F(RepositoryRulesTest, BackupCheckFollowsSyncTime)
{
    HostServiceLogic &hosts = start<HostServiceLogic>();
    // The text "2" stands beside the number 2 to show that the type of the value matters too.
    const std::vector<std::pair<StoreValue, int>> cases = {
        {qint64(1), 0}, {qint64(2), 1}, {qint64(3), 0}, {QStringLiteral("2"), 0}};
    for (const auto &[syncTime, expected] : cases) {
        SCOPED_TRACE(StoreJson::debugText(syncTime).toStdString());
        // The setting is written before the counter is reset, which keeps that write out of the
        // result.
        setSyncTime(syncTime);
        uploads = 0;
        // The same id is added in each round. From the second round on it replaces a record, and
        // that still counts as a change when the setting is 2.
        ASSERT_TRUE(isOk(wait([&](auto done) { hosts.addHost(record<HostModel>("h"), done); })));
        EXPECT_EQ(uploads, expected);
    }
}

TEST_F(RepositoryRulesTest, AddReplacesAndDeleteOfAbsentKeyWritesNothing)
{
    HostServiceLogic &hosts = start<HostServiceLogic>();
    EXPECT_TRUE(hosts.state.hosts.value().isEmpty());
    int notified = 0;
    // Counts notifications of the host list, which is the one sign of activity the delete at the
    // end can leave.
    hosts.state.hosts.subscribe([&notified] { ++notified; });

    auto first = record<HostModel>("h", 5);
    first->name = QStringLiteral("first");
    ASSERT_TRUE(isOk(wait([&](auto done) { hosts.addHost(first, done); })));
    auto second = record<HostModel>("h", 5);
    second->name = QStringLiteral("second");
    ASSERT_TRUE(isOk(wait([&](auto done) { hosts.addHost(second, done); })));
    // The second add with id "h" takes the place of the first, so one host remains, with the new
    // name.
    ASSERT_EQ(hosts.state.hosts.size(), 1);
    EXPECT_EQ(hosts.state.hosts.at(0)->name, "second");
    // An add keeps the given version, even over an existing record; an update of this listed host
    // would have made it 6.
    EXPECT_EQ(hosts.state.hosts.at(0)->version, 5);

    const QByteArray before = bytesOf("hosts");
    notified = 0;
    ASSERT_TRUE(isOk(wait([&](auto done) { hosts.deleteHost("absent", done); })));
    // Byte for byte the same file, so not even an entry recording the delete was appended.
    EXPECT_EQ(bytesOf("hosts"), before);
    // Listeners are told although nothing was removed, so a view must cope with a notification
    // without a change.
    EXPECT_GE(notified, 1);
}

// Before its collection is open a repository refuses writes at once, and one that nobody
// waits for reaches the error hook.
TEST_F(RepositoryRulesTest, WritesBeforeTheCollectionOpensFail)
{
    // Registered directly and not through start, which would run the event loop until the
    // collection is open.
    HostServiceLogic &hosts = Locator::put<HostServiceLogic>();
    EXPECT_FALSE(hosts.fetchHostByGroupIdAndKeyword({}, {}).ok());
    // The refusal arrives through the callback, so it does not reach the error hook.
    const Status refused = wait([&](auto done) { hosts.addHost(record<HostModel>("early"), done); });
    EXPECT_FALSE(refused.ok());

    // wait has turned the event loop, so the collection may be open by now; a new run brings back
    // the closed state. It also empties the locator, so the reference hosts must not be used from
    // here on.
    restart();
    HostServiceLogic &again = Locator::put<HostServiceLogic>();
    // Without a callback there is nobody to receive the failure, which sends it to the error hook.
    again.addHost(record<HostModel>("early"));
    settle();
    EXPECT_EQ(hookErrors.size(), 1);
    // The fixture's destructor fails a test that still holds errors, so the expected one is taken
    // out.
    hookErrors.clear();
    EXPECT_TRUE(again.state.hosts.value().isEmpty());
    // The refused write was not made up for once the collection had opened.
    EXPECT_TRUE(bytesOf("hosts").isEmpty());
}

// A second registration keeps the first instance and its state; only the note repository
// loads again, which drops a filter.
TEST_F(RepositoryRulesTest, RegisteringTwiceKeepsTheFirstInstance)
{
    HostServiceLogic &hosts = start<HostServiceLogic>();
    ASSERT_TRUE(isOk(wait([&](auto done) { hosts.addHost(record<HostModel>("h"), done); })));
    int notified = 0;
    hosts.state.hosts.subscribe([&notified] { ++notified; });
    // start registers the type again; the same address shows that the first instance was handed
    // back.
    EXPECT_EQ(&start<HostServiceLogic>(), &hosts);
    // The state is registered in its own right and is the very object that the repository uses.
    EXPECT_EQ(&Locator::get<HostState>(), &hosts.state);
    // A silent list means that the hosts were not loaded again, since the subscription was made
    // after the add.
    EXPECT_EQ(notified, 0);

    NotesServiceLogic &notes = start<NotesServiceLogic>();
    for (const char *title : {"alpha", "beta"}) {
        auto note = record<NoteModel>(title);
        note->title = title;
        ASSERT_TRUE(isOk(wait([&](auto done) { notes.addNote(note, done); })));
    }
    ASSERT_TRUE(notes.fetchNotesByKeyword("alpha").ok());
    // Makes sure the filter is active, as the 2 at the end would otherwise prove nothing.
    ASSERT_EQ(notes.state.notes.size(), 1);
    start<NotesServiceLogic>();
    // Both notes are listed again: the second registration reloaded them and the keyword "alpha"
    // no longer applies.
    EXPECT_EQ(notes.state.notes.size(), 2);
}
