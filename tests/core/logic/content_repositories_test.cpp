/*
 * Drives the command, certificate, note, tunnel and highlight services through the logic fixture
 * and checks which records they hold and in what order. Writes answer through a callback, so a
 * test passes them to wait() and reads the service's state only after isOk() has accepted the
 * answer; listings and filters return their result directly. A restart() followed by start() shows
 * what was stored, as opposed to what a running service had in its state. Records carry short
 * fixed ids, so an expected list of ids reads as an order.
 */
#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "logic_fixture.h"
#include "support/is_ok.h"
#include "core/logic/command/command_view_state.h"

#include <QDateTime>
#include <QUuid>
#include <QSet>
#include <QStringList>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using ContentRepositoriesTest = LogicFixture;

// Keeps the order of the records, so comparing the result checks sorting as well as membership.
template <typename Ptr>
QStringList idsOf(const QList<Ptr> &records)
{
    QStringList ids;
    for (const Ptr &record : records)
        ids.append(record->id);
    return ids;
}

// The times are text with the year first and zero-padded parts, so they sort alike as text and as
// time. Tests to which the order does not matter pass an empty one.
std::shared_ptr<CommandModel> command(const char *id, const char *groupId, const char *createTime)
{
    auto made = std::make_shared<CommandModel>();
    made->id = id;
    made->groupId = QString::fromUtf8(groupId);
    made->createTime = createTime;
    return made;
}

// The text is derived from the title, so "of back" can match only the text of "backup" and not its
// title. All notes share one creation time, which leaves updatedAt as the only time that can order
// them; updatedDay is a day of March 2024.
std::shared_ptr<NoteModel> note(const char *id, const char *title, const char *groupId, int updatedDay)
{
    auto made = std::make_shared<NoteModel>();
    made->id = id;
    made->title = title;
    made->plainText = QStringLiteral("body of ") + title;
    made->groupId = groupId;
    made->createdAt = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
    made->updatedAt = QDateTime(QDate(2024, 3, updatedDay), QTime(12, 0));
    return made;
}

} // namespace

// At start the library shows the root group's commands in key order; any write shows them
// all, newest first, and a group listing leaves the shown list alone.
TEST_F(ContentRepositoriesTest, CommandsOfTheCurrentGroupThenAllAfterAWrite)
{
    {
        // This reference lives in its own block because the service is fetched anew after
        // restart(). The ids are chosen so that key order (r1, r2, r3) differs from newest first
        // (r3, r1, r2).
        CommandServiceLogic &commands = start<CommandServiceLogic>();
        for (auto made : {command("r1", "0", "2024-01-03 00:00:00"), command("r2", "0", "2024-01-01 00:00:00"),
                          command("r3", "0", "2024-01-05 00:00:00"), command("o1", "g", "2024-01-04 00:00:00"),
                          command("o2", "g", "2024-01-02 00:00:00")})
            ASSERT_TRUE(isOk(wait([&](auto done) { commands.addCommand(made, done); })));
    }
    restart();
    CommandServiceLogic &commands = start<CommandServiceLogic>();
    // The view state must be the very object that the locator hands out, not an equal one.
    EXPECT_EQ(&commands.viewState, Locator::find<CommandViewState>());
    EXPECT_EQ(idsOf(commands.state.commands.value()), QStringList({"r1", "r2", "r3"}));

    const auto listed = commands.listCommandByGroupId("g");
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(idsOf(listed.value()), QStringList({"o1", "o2"}));
    // Still the three commands of the root group, although the listing found two others.
    EXPECT_EQ(commands.state.commands.size(), 3);

    ASSERT_TRUE(isOk(wait([&](auto done) { commands.addCommand(command("n", "g", "2024-01-06 00:00:00"), done); })));
    // By date this runs from the 6th down to the 1st, across groups "g" and "0" alike.
    EXPECT_EQ(idsOf(commands.state.commands.value()), QStringList({"n", "r3", "o1", "r1", "o2", "r2"}));
}

// Command groups are deleted alone; their commands stay where they are.
TEST_F(ContentRepositoriesTest, CommandGroupsNewestFirstAndDeletedAlone)
{
    CommandServiceLogic &commands = start<CommandServiceLogic>();
    // "b" has the earliest time of day but the latest date, so it comes first only if the whole
    // time is compared. "c" and "a" share a date and are ordered by the hour.
    for (const auto &[id, time] : std::vector<std::pair<const char *, const char *>>{
             {"a", "2024-01-01 10:00:00"}, {"b", "2024-01-02 09:00:00"}, {"c", "2024-01-01 11:00:00"}}) {
        auto group = std::make_shared<CommandGroupModel>();
        group->id = id;
        group->createTime = time;
        ASSERT_TRUE(isOk(wait([&](auto done) { commands.addCommandGroup(group, done); })));
    }
    EXPECT_EQ(idsOf(commands.state.commandGroups.value()), QStringList({"b", "c", "a"}));
    ASSERT_TRUE(isOk(wait([&](auto done) { commands.addCommand(command("m", "a", "2024-01-01 00:00:00"), done); })));
    ASSERT_TRUE(isOk(wait([&](auto done) { commands.deleteCommandGroup("a", done); })));
    EXPECT_EQ(commands.getCommandGroupById("a"), nullptr);
    // The command keeps the id of a group that no longer exists, so code that looks up a command's
    // group has to expect nullptr.
    EXPECT_EQ(commands.getCommandById("m")->groupId, "a");
}

// Row keys follow the list's length and are never handed out twice.
TEST_F(ContentRepositoriesTest, RowKeysAreFreshOnEveryChange)
{
    CommandServiceLogic &commands = start<CommandServiceLogic>();
    CertificateServiceLogic &keys = start<CertificateServiceLogic>();
    // One set for both services: a key used for a command must not turn up for a certificate
    // either.
    QSet<quint64> seen;
    // Keys go into the set while the list is walked, so a key repeated within one list fails as
    // well as one left over from an earlier change.
    auto expectFresh = [&seen](const RowKeys &rowKeys, qsizetype rows) {
        EXPECT_EQ(rowKeys.size(), rows);
        for (quint64 key : rowKeys.value()) {
            EXPECT_FALSE(seen.contains(key)) << key;
            seen.insert(key);
        }
    };
    // The second round expects two new keys per service, not one: a change renews the keys of the
    // rows that were already there.
    for (const char *id : {"a", "b"}) {
        ASSERT_TRUE(isOk(wait([&](auto done) { commands.addCommand(command(id, "0", ""), done); })));
        expectFresh(commands.rowKeys, commands.state.commands.size());
        auto key = std::make_shared<CertificateModel>();
        key->id = id;
        ASSERT_TRUE(isOk(wait([&](auto done) { keys.addCertificate(key, done); })));
        expectFresh(keys.rowKeys, keys.state.certificates.size());
    }
    // A refresh without any change to the records also renews the keys. With 1 + 1 + 2 + 2 before
    // it, these two make eight different keys.
    commands.state.commands.refresh();
    expectFresh(commands.rowKeys, 2);
}

TEST_F(ContentRepositoriesTest, NoteFilters)
{
    NotesServiceLogic &notes = start<NotesServiceLogic>();
    // By update day the order is b (9), c (5), a (2), while key order is a, b, c, so the two
    // orders can be told apart in the results.
    for (auto made : {note("a", "Deploy", "g1", 2), note("b", "backup", "g2", 9), note("c", "deploy steps", "g1", 5)})
        ASSERT_TRUE(isOk(wait([&](auto done) { notes.addNote(made, done); })));
    struct Case
    {
        const char *what;
        // A filter returns only its status; the matching notes replace the list in the service's
        // state.
        std::function<Status()> filter;
        QStringList ids;
    };
    const std::vector<Case> cases = {
        {"all, newest first", [&] { return notes.fetchNotesByKeyword(""); }, {"b", "c", "a"}},
        {"keyword in the title, case-sensitive", [&] { return notes.fetchNotesByKeyword("Deploy"); }, {"a"}},
        {"keyword in the plain text", [&] { return notes.fetchNotesByKeyword("of back"); }, {"b"}},
        {"keyword not trimmed", [&] { return notes.fetchNotesByKeyword("Deploy "); }, {}},
        {"group, key order", [&] { return notes.fetchNotesByGroupId("g1"); }, {"a", "c"}},
        {"group all", [&] { return notes.fetchNotesByGroupId("all"); }, {"b", "c", "a"}},
        {"group empty", [&] { return notes.fetchNotesByGroupId(""); }, {"b", "c", "a"}},
        {"unknown group", [&] { return notes.fetchNotesByGroupId("g9"); }, {}},
    };
    // The cases run in sequence on one service. "of back" finds "b" right after a filter that left
    // only "a", so a filter starts from the stored notes and not from the list shown before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.filter().ok());
        EXPECT_EQ(idsOf(notes.state.notes.value()), c.ids);
    }
}

TEST_F(ContentRepositoriesTest, TunnelsOfAHost)
{
    ForwardServiceLogic &forwards = start<ForwardServiceLogic>();
    // "f1" is added twice; the second record replaces the first under the same uuid instead of
    // adding a row.
    for (const auto &[uuid, host, name] : std::vector<std::tuple<const char *, const char *, const char *>>{
             {"f2", "h1", "db"}, {"f1", "h1", "web"}, {"f3", "h2", "mail"}, {"f1", "h1", "web again"}}) {
        auto forward = std::make_shared<ForwardModel>();
        forward->uuid = uuid;
        forward->hostUUID = host;
        forward->name = name;
        ASSERT_TRUE(isOk(wait([&](auto done) { forwards.addForward(forward, done); })));
    }
    QStringList names;
    for (const auto &forward : forwards.getForwardsByHostUUID("h1"))
        names.append(forward->name);
    // Ordered by uuid, f1 before f2, although f2 was added first.
    EXPECT_EQ(names, QStringList({"web again", "db"}));
    EXPECT_TRUE(forwards.getForwardsByHostUUID("nobody").isEmpty());
}

// The rule for IP addresses is created by a start that finds no rule, and only then.
TEST_F(ContentRepositoriesTest, DefaultHighlightRuleAtAStartWithoutRules)
{
    HighlightServiceLogic &first = start<HighlightServiceLogic>();
    ASSERT_EQ(first.state.highlights.size(), 1);
    // Copied out of the list so that the id can still be compared after the rule has been deleted.
    const auto rule = first.state.highlights.at(0);
    EXPECT_EQ(rule->name, "ip地址");
    EXPECT_EQ(rule->regex, R"((\d+\.){3}\d+(:\d+)?)");
    EXPECT_EQ(rule->color, "#55A9D3");
    EXPECT_EQ(QUuid(rule->id).version(), QUuid::Random);

    ASSERT_TRUE(isOk(wait([&](auto done) { first.deleteHighlight(rule->id, done); })));
    // Deleting the last rule does not bring the default back while the service is running.
    EXPECT_EQ(first.state.highlights.size(), 0);
    restart();
    HighlightServiceLogic &second = start<HighlightServiceLogic>();
    ASSERT_EQ(second.state.highlights.size(), 1);
    // A new id proves that the rule was created again and not restored from storage.
    EXPECT_NE(second.state.highlights.at(0)->id, rule->id);
    restart();
    // This start finds the rule of the previous one and must not add a second.
    EXPECT_EQ(start<HighlightServiceLogic>().state.highlights.size(), 1);
}
