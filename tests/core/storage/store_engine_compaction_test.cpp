#include "store_engine_fixture.h"

using namespace store_engine_test;
using StoreEngineCompaction = EngineFixture;

namespace {

StoreEntries numbered(int count)
{
    StoreEntries entries;
    for (int i = 0; i < count; ++i)
        entries.emplace_back(QStringLiteral("k%1").arg(i), QStringLiteral("v%1").arg(i));
    return entries;
}

} // namespace

// One op after the other, each awaited: the data file still holds every frame after the op
// before the threshold, and only the live ones after the threshold op.
TEST_F(StoreEngineCompaction, CompactsOnceSupersededFramesPassBothLimits)
{
    struct Case
    {
        const char *name;
        int keys;         // written first, in one write
        bool deleting;    // op n deletes key k<n - 1>; else it puts key k<n % keys> again
        int threshold;    // the op that compacts
        int framesBefore; // in the file after the op before it
        int framesAfter;
    };
    const std::vector<Case> cases = {
        {"one key, the 62nd put of it", 1, false, 61, 61, 1},
        {"1000 keys, replacing puts", 1000, false, 151, 1150, 1000},
        {"70 keys deleted one by one", 70, true, 61, 130, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = makeEngine();
        StoreBox &box = EngineFixture::box(*engine, QStringLiteral("case%1").arg(&c - cases.data()));
        const QString file = box.name() + QStringLiteral(".kvs");
        ASSERT_TRUE(waitFor<Status>([&](auto done) { box.putAll(numbered(c.keys), done); }));
        for (int op = 1; op <= c.threshold; ++op) {
            if (op == c.threshold) {
                ASSERT_EQ(int(frames(file).size()), c.framesBefore);
            }
            const QString key = QStringLiteral("k%1").arg(c.deleting ? op - 1 : op % c.keys);
            // An equal value still supersedes the frame before it.
            ASSERT_TRUE(c.deleting ? remove(box, key) : put(box, key, "again"));
        }
        const std::vector<Frame> after = frames(file);
        EXPECT_EQ(int(after.size()), c.framesAfter);
        EXPECT_EQ(box.length(), c.framesAfter);
        qint64 end = 0;
        for (const Frame &frame : after)
            end += frame.length;
        EXPECT_EQ(bytes(file).size(), end) << "frames are contiguous from offset 0";
    }
}

TEST_F(StoreEngineCompaction, WritesQueuedBehindACompactionFollowItsFrames)
{
    auto engine = makeEngine();
    StoreBox &box = EngineFixture::box(*engine, "box");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(put(box, "a", QStringLiteral("a%1").arg(i)));
    ASSERT_TRUE(put(box, "b", "b"));

    std::vector<Status> results;
    auto collect = [&results](Status status) { results.push_back(status); };
    box.compact(collect);
    box.put("c", "c", collect);
    box.put("a", "a-late", collect);
    waitFor<Status>([&](auto done) { box.put("d", "d", done); });

    ASSERT_EQ(results.size(), 3u);
    std::vector<QString> keys;
    qint64 offset = 0;
    for (const Frame &frame : frames("box.kvs")) {
        EXPECT_EQ(frame.offset, offset);
        offset += frame.length;
        keys.push_back(frame.key.text());
    }
    // The late "a" was still waiting when the compaction ran, so the old one stays before it.
    EXPECT_EQ(keys, (std::vector<QString>{"a", "b", "c", "a", "d"}));
    EXPECT_EQ(bytes("box.kvs").size(), offset);
    close(*engine);

    auto reopened = makeEngine();
    StoreBox &again = EngineFixture::box(*reopened, "box");
    EXPECT_EQ(again.get("a"), StoreValue("a-late"));
    EXPECT_EQ(again.length(), 4);
}

// What a crash right after the compaction would leave: every key as its caller last heard of it.
TEST_F(StoreEngineCompaction, FramesStillPendingKeepWhatTheyReplacedUntilTheyLand)
{
    auto engine = makeEngine();
    StoreBox &box = EngineFixture::box(*engine, "box");
    ASSERT_TRUE(put(box, "a", "old"));
    ASSERT_TRUE(put(box, "gone", "g"));
    ASSERT_TRUE(put(box, "b", "b1"));
    ASSERT_TRUE(put(box, "b", "b2"));

    std::vector<Frame> compacted;
    box.compact([&](Status) { compacted = frames("box.kvs"); });
    box.put("a", "new");
    box.put("a", "newer");
    box.remove("gone");
    ASSERT_TRUE(waitFor<Status>([&](auto done) { box.put("c", "c", done); }));

    std::vector<std::pair<QString, StoreValue>> held;
    for (const Frame &frame : compacted)
        held.emplace_back(frame.key.text(), frame.value.value_or(StoreValue()));
    EXPECT_EQ(held, (std::vector<std::pair<QString, StoreValue>>{{"a", "old"}, {"gone", "g"}, {"b", "b2"}}));
    close(*engine);

    auto reopened = makeEngine();
    StoreBox &again = EngineFixture::box(*reopened, "box");
    EXPECT_EQ(again.get("a"), StoreValue("newer"));
    EXPECT_EQ(again.get("gone"), StoreValue());
    EXPECT_EQ(again.length(), 3);
}
