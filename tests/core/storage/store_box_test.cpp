/*
 * Checks that what a StoreBox shows in memory agrees with what its file holds, for ordering,
 * refused writes, record binding and failed appends. Several tests write through one engine, close
 * it and read the same box through a second one, which has only the file to go by. Calls such as
 * put(box, ...) give a result to assert on, while a bare box.put() or box.remove() leaves its
 * outcome unseen, so an awaited write follows before the file is examined.
 */
#include "store_engine_faulty_backend.h"
#include "store_engine_fixture.h"
#include "store_engine_note.h"

using namespace store_engine_test;
using StoreBoxTest = EngineFixture;

namespace {

// A record type nobody registered a serializer for.
struct UnregisteredRecord : StoredRecord
{
};

std::shared_ptr<EngineNote> note(const QString &text)
{
    return std::make_shared<EngineNote>(text);
}

} // namespace

TEST_F(StoreBoxTest, KeysAreOrderedIntegersFirstThenTextsByCodeUnits)
{
    // Each neighbour rules out a wrong comparison. As text, 10 would come before 2; as a signed
    // 32-bit number, 4000000000 would be negative and come first. U+1F600 is the larger code
    // point, but its first UTF-16 unit is D83D, which sorts below FFFF.
    const std::vector<StoreKey> ordered = {
        StoreKey(2u), StoreKey(10u), StoreKey(4000000000u), StoreKey(QString()), StoreKey("B"), StoreKey("a"),
        StoreKey("ab"), StoreKey("b"), StoreKey(QStringLiteral("\U0001F600")), StoreKey(QStringLiteral("\uFFFF")),
    };
    StoreEntries shuffled;
    // Each value is its key's place in the sorted list, so values() must read 0 to 9 if every key
    // kept its own value.
    for (std::size_t i : {5, 0, 9, 3, 7, 1, 8, 4, 2, 6})
        shuffled.emplace_back(ordered[i], int(i));
    auto engine = makeEngine();
    StoreBox &box = EngineFixture::box(*engine, "box");
    ASSERT_TRUE(waitFor<Status>([&](auto done) { box.putAll(shuffled, done); }));
    EXPECT_EQ(box.keys(), ordered);
    std::vector<StoreValue> values;
    for (std::size_t i = 0; i < ordered.size(); ++i)
        values.emplace_back(int(i));
    EXPECT_EQ(box.values(), values);
    close(*engine);

    // The entries were written in shuffled order, so the second engine has to establish the key
    // order itself.
    auto reopened = makeEngine();
    EXPECT_EQ(EngineFixture::box(*reopened, "box").keys(), ordered);
}

TEST_F(StoreBoxTest, ReadsSeeEachWriteAtOnceAndEveryWriteAppendsItsFrames)
{
    auto engine = makeEngine();
    StoreBox &box = EngineFixture::box(*engine, "box");
    EXPECT_TRUE(box.isEmpty());

    // No callback and no waiting: the reads below must see the new values before the event loop
    // runs again.
    box.putAll({{"z", "1"}, {"a", "2"}, {"m", "3"}});
    EXPECT_EQ(box.get("a"), StoreValue("2"));
    EXPECT_EQ(box.length(), 3);
    box.remove("m");
    EXPECT_TRUE(box.get("m").isNull());
    ASSERT_TRUE(put(box, "a", "2"));
    ASSERT_TRUE(remove(box, "absent"));

    // The awaited put of "a" was issued after the unawaited writes, so their frames are expected
    // in the file by now.
    std::vector<QString> written;
    for (const Frame &frame : frames("box.kvs"))
        written.push_back(frame.key.text() + (frame.isDeletion() ? "-" : "+"));
    EXPECT_EQ(written, (std::vector<QString>{"z+", "a+", "m+", "m-", "a+"}))
        << "frames of one write keep its order, an equal value is written again, an absent key never";
}

TEST_F(StoreBoxTest, RefusedWritesChangeNeitherIndexNorFile)
{
    auto engine = makeEngine();
    StoreBox &box = EngineFixture::box(*engine, "box");
    StoreBox &other = EngineFixture::box(*engine, "other");
    // Two records already bound, one to another box and one to key "a" of this box, to be offered
    // where they do not belong.
    const auto elsewhere = note("elsewhere");
    const auto underA = note("a");
    ASSERT_TRUE(put(other, "x", RecordPtr(elsewhere)));
    ASSERT_TRUE(put(box, "a", RecordPtr(underA)));
    const QByteArray before = bytes("box.kvs");

    struct Case
    {
        const char *name;
        StoreEntries entries;
    };
    const auto twice = note("twice");
    // Where a valid "c" comes before the bad entry, it must be dropped too: a write is taken whole
    // or not at all. The long key is 256 one-byte characters, just over the limit.
    const std::vector<Case> cases = {
        {"record stored in another collection", {{"b", RecordPtr(elsewhere)}}},
        {"record stored under another key", {{"c", "fine"}, {"b", RecordPtr(underA)}}},
        {"one record under two keys of one write", {{"b", RecordPtr(twice)}, {"c", RecordPtr(twice)}}},
        {"key over 255 bytes", {{"c", "fine"}, {QString(256, 'k'), "v"}}},
        {"value of a type without serializer", {{"c", "fine"}, {"b", RecordPtr(std::make_shared<UnregisteredRecord>())}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Status> result;
        box.putAll(c.entries, [&result](Status status) { result = status; });
        // The event loop has not run since putAll(), so the callback must have been called from
        // within it.
        ASSERT_TRUE(result) << "refused at the call";
        EXPECT_FALSE(*result);
        EXPECT_EQ(box.keys(), std::vector<StoreKey>{"a"});
        // A refused write must leave the bindings alone as well: underA is not moved to "b", and
        // twice stays free to be stored elsewhere.
        EXPECT_EQ(underA->key(), StoreKey("a"));
        EXPECT_FALSE(twice->isInBox());
    }
    ASSERT_TRUE(put(box, "a", RecordPtr(underA))) << "the same record under its own key";
    // The file held one frame, and writing the same record again adds one of equal size. A frame
    // left behind by any refused case would make it more than double.
    EXPECT_EQ(bytes("box.kvs").size(), before.size() * 2);
}

TEST_F(StoreBoxTest, RecordsAreBoundToTheirKeyUntilReplacedOrDeleted)
{
    auto engine = makeEngine();
    StoreBox &box = EngineFixture::box(*engine, "notes", typeid(EngineNote));
    const auto first = note("first");
    // Saving takes the key from the record's binding, so a record without one has nowhere to go
    // and reports an error.
    Status unbound = waitFor<Status>([&](auto done) { first->save(done); });
    EXPECT_EQ(unbound.error(), "This object is currently not in a box.");

    ASSERT_TRUE(put(box, "a", RecordPtr(first)));
    EXPECT_EQ(first->box(), &box);
    EXPECT_EQ(first->key(), StoreKey("a"));
    first->text = "edited";
    ASSERT_TRUE(waitFor<Status>([&](auto done) { first->save(done); }));

    const auto second = note("second");
    // Replacing the value releases the old record, which is what lets first be put under "b"
    // further down; a record still bound to "a" would be refused there.
    ASSERT_TRUE(put(box, "a", RecordPtr(second)));
    EXPECT_FALSE(first->isInBox());
    EXPECT_FALSE(first->key());
    EXPECT_EQ(second->key(), StoreKey("a"));
    ASSERT_TRUE(remove(box, "a"));
    EXPECT_FALSE(second->isInBox());

    ASSERT_TRUE(put(box, "b", RecordPtr(first)));
    close(*engine);
    // Destroys the box too, so the reference to it must not be used from here on. The record
    // survives through its shared pointer.
    engine.reset();
    EXPECT_FALSE(first->isInBox()) << "nothing points into an engine that is gone";

    auto reopened = makeEngine();
    // This is a new object built from the file, already bound to its key when it is handed out.
    auto loaded = EngineFixture::box(*reopened, "notes", typeid(EngineNote)).get("b").record<EngineNote>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text, "edited");
    EXPECT_EQ(loaded->key(), StoreKey("b"));
}

// Writes queued together whose appends fail or succeed: what each key holds afterwards, in
// memory at once and on disk after reopening.
TEST_F(StoreBoxTest, FailedWritesAreUndoneAroundTheWritesQueuedAfterThem)
{
    struct Op
    {
        std::optional<QString> value; // empty: delete
        bool fails;
    };
    // stored is what "k" holds before the operations and expected what it holds after them; empty
    // means the key is absent.
    struct Case
    {
        const char *name;
        std::optional<QString> stored;
        std::vector<Op> ops;
        std::optional<QString> expected;
    };
    // Undoing a write must neither overwrite a later one nor bring back a value that itself
    // failed. With "old" stored, x failing and y succeeding leaves y; if both fail, undoing y must
    // lead back to "old", not to x.
    const std::vector<Case> cases = {
        {"failed put of a new key", {}, {{"x", true}}, {}},
        {"failed put restores the old value", "old", {{"x", true}}, "old"},
        {"failed delete restores the value", "old", {{{}, true}}, "old"},
        {"a later put keeps its value", "old", {{"x", true}, {"y", false}}, "y"},
        {"a later put of a new key keeps its value", {}, {{"x", true}, {"y", false}}, "y"},
        {"both failing restore the old value", "old", {{"x", true}, {"y", true}}, "old"},
        {"both failing on a new key leave it absent", {}, {{"x", true}, {{}, true}}, {}},
        {"a failure after a success keeps the success", "old", {{"x", false}, {"y", true}}, "x"},
        {"a later delete keeps the key deleted", "old", {{"x", true}, {{}, false}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case gives each one a box of its own, so no case finds the values of an
        // earlier one.
        const QString name = QStringLiteral("case%1").arg(&c - cases.data());
        auto backend = std::make_unique<FaultyBackend>();
        // The engine takes over the backend below, but the object stays where it is, so this
        // reference holds as long as the engine lives.
        FaultyBackend &faults = *backend;
        auto engine = makeEngine(std::move(backend));
        StoreBox &box = EngineFixture::box(*engine, name);
        if (c.stored) {
            ASSERT_TRUE(put(box, "k", *c.stored));
        }

        // Failures are chosen by write number, one write per operation. If one write has been
        // counted so far, the operations are writes 2 and 3. Each delete in the cases finds the
        // key present, since deleting an absent key would write nothing and shift the count.
        const int firstWrite = faults.dataWrites() + 1;
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            if (c.ops[i].fails)
                faults.failingDataWrites.insert(firstWrite + int(i));
            if (c.ops[i].value)
                box.put("k", *c.ops[i].value);
            else
                box.remove("k");
        }
        // Queued last and awaited, so the failures before it have been dealt with when "k" is
        // read.
        ASSERT_TRUE(put(box, "last", "queued after all of them"));
        const StoreValue expected = c.expected ? StoreValue(*c.expected) : StoreValue();
        EXPECT_EQ(box.get("k"), expected);
        close(*engine);
        // Opened without the faulty backend, so this reads what really reached the file.
        auto reopened = makeEngine();
        EXPECT_EQ(EngineFixture::box(*reopened, name).get("k"), expected);
    }
}
