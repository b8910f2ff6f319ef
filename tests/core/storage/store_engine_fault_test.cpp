/*
 * Makes writes and renames fail on purpose and checks that the index, the data file and a reopened
 * store still agree. Each test writes good data through an engine on a FaultyBackend, arms a
 * fault, watches it strike, then writes again without it. A second engine without faults finally
 * reads the files, which shows what is really on disk and not just in memory.
 */
#include "support/console_capture.h"
#include "store_engine_faulty_backend.h"
#include "store_engine_fixture.h"

#include "core/common/error_hook.h"

#include <QFile>

using namespace store_engine_test;

namespace {

class StoreEngineFault : public EngineFixture
{
protected:
    // An engine whose faults the test switches on and off.
    std::unique_ptr<StoreEngine> makeFaultyEngine()
    {
        auto backend = std::make_unique<FaultyBackend>();
        // Taken before the move empties backend. Each call redirects it to the newest backend, so
        // faults switched later no longer concern an earlier engine.
        m_faults = backend.get();
        return makeEngine(std::move(backend));
    }
    // Gives up silently after 20 seconds, so callers must check the condition again afterwards.
    static void waitUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents();
    }
    // Picks the number after the current count: at 2 writes, number 3 fails. The tests await their
    // earlier puts before calling this, so that the count is settled.
    void failNextDataWrite() { m_faults->failingDataWrites.insert(m_faults->dataWrites() + 1); }
    // A collection of its own for one case of a table, on a fresh engine with faults.
    StoreBox &openCase(std::ptrdiff_t index)
    {
        m_name = QStringLiteral("case%1").arg(index);
        m_file = m_name + QStringLiteral(".kvs");
        m_engine = makeFaultyEngine();
        // The box belongs to m_engine, which the next openCase() replaces, so the reference is
        // good for one case only.
        return EngineFixture::box(*m_engine, m_name);
    }

    FaultyBackend *m_faults = nullptr;
    std::unique_ptr<StoreEngine> m_engine;
    QString m_name;
    QString m_file;
};

} // namespace

TEST_F(StoreEngineFault, FailedAppendLeavesIndexAndFileAsTheyWere)
{
    struct Case
    {
        const char *name;
        std::function<void(StoreBox &, StoreBox::Done)> write;
    };
    // Each write would show in the checks below had it taken effect: the length would become 3 or
    // 1, or "a" or "b" would read differently.
    const std::vector<Case> cases = {
        {"put of a new key", [](StoreBox &box, StoreBox::Done done) { box.put("c", "3", done); }},
        {"put replacing a key", [](StoreBox &box, StoreBox::Done done) { box.put("b", QString(900, 'x'), done); }},
        {"delete", [](StoreBox &box, StoreBox::Done done) { box.remove("a", done); }},
        {"several values", [](StoreBox &box, StoreBox::Done done) { box.putAll({{"a", "9"}, {"e", "5"}}, done); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreBox &box = openCase(&c - cases.data());
        ASSERT_TRUE(put(box, "a", "1"));
        ASSERT_TRUE(put(box, "b", "2"));
        const QByteArray before = bytes(m_file);

        failNextDataWrite();
        Status failed = waitFor<Status>([&](auto done) { c.write(box, done); });
        EXPECT_EQ(failed.error(), FaultyBackend::injected);
        EXPECT_EQ(box.length(), 2);
        EXPECT_EQ(box.get("a"), StoreValue("1"));
        EXPECT_EQ(box.get("b"), StoreValue("2"));
        EXPECT_EQ(bytes(m_file), before);

        // This frame must start exactly where the failed one would have, with no gap or leftover
        // bytes in between.
        ASSERT_TRUE(put(box, "d", "4"));
        EXPECT_EQ(bytes(m_file), before + frame("d", "4"));
        close(*m_engine);

        // Installed after the faulty engine is closed, so only messages from reopening the store
        // are caught.
        ConsoleCapture console;
        auto reopened = makeEngine();
        StoreBox &again = EngineFixture::box(*reopened, m_name);
        EXPECT_EQ(again.length(), 3);
        EXPECT_EQ(again.get("b"), StoreValue("2"));
        EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
    }
}

TEST_F(StoreEngineFault, FailedCompactionKeepsTheDataAndLaterWorkGoesOn)
{
    struct Case
    {
        const char *name;
        // Points to the backend flag that switches this failure on, so one loop body serves both
        // cases.
        bool FaultyBackend::*fault;
    };
    const std::vector<Case> cases = {
        {"copying the frames", &FaultyBackend::failCompactionWrites},
        {"renaming the compaction file", &FaultyBackend::failReplace},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreBox &box = openCase(&c - cases.data());
        ASSERT_TRUE(put(box, "keep", "kept"));
        // 61 puts of "k" and one of "keep" make 62 frames, 60 of them superseded. The next put
        // makes it 63 and 61, which sets off the compaction.
        for (int i = 1; i < 62; ++i)
            ASSERT_TRUE(put(box, "k", QString::number(i)));

        m_faults->*c.fault = true;
        QStringList hooked;
        ErrorHook::setHandler([&hooked](const QString &error) { hooked << error; });
        EXPECT_TRUE(put(box, "k", "62")) << "its own append succeeded";
        // The put can complete before the compaction's failure is reported, which comes through
        // the hook and not through the put's own callback.
        waitUntil([&] { return !hooked.isEmpty(); });
        // The handler refers to the local list, so it must be gone before this pass of the loop
        // ends.
        ErrorHook::setHandler({});
        EXPECT_EQ(hooked, QStringList{FaultyBackend::injected});
        EXPECT_EQ(frames(m_file).size(), 63u) << "the data file is untouched";
        EXPECT_FALSE(QFile::exists(path(m_name + QStringLiteral(".kvsc")))) << "no partial copy left";
        EXPECT_EQ(box.get("k"), StoreValue("62"));

        m_faults->*c.fault = false;
        ASSERT_TRUE(put(box, "z", "first"));
        // One live frame each for "keep", "k" and "z" remains of the 64.
        EXPECT_EQ(frames(m_file).size(), 3u) << "the next write compacts again";
        ASSERT_TRUE(put(box, "k", "63"));
        ASSERT_TRUE(put(box, "z", "last"));
        close(*m_engine);

        auto reopened = makeEngine();
        StoreBox &again = EngineFixture::box(*reopened, m_name);
        EXPECT_EQ(again.get("keep"), StoreValue("kept"));
        EXPECT_EQ(again.get("k"), StoreValue("63"));
        EXPECT_EQ(again.get("z"), StoreValue("last"));
        EXPECT_FALSE(QFile::exists(path(m_name + QStringLiteral(".kvsc"))));
    }
}

TEST_F(StoreEngineFault, WriteUndoneAfterACompactionKeepsThePreviousValue)
{
    auto engine = makeFaultyEngine();
    StoreBox &box = EngineFixture::box(*engine, "box");
    ASSERT_TRUE(put(box, "k", "old"));
    ASSERT_TRUE(put(box, "k", "previous"));
    ASSERT_TRUE(put(box, "other", "o"));

    // The compaction runs while the failing write waits, so it keeps the frame that write replaced.
    box.compact();
    // Armed once the earlier puts are done and the compaction is requested, so it strikes the put
    // of "new".
    failNextDataWrite();
    Status failed = waitFor<Status>([&](auto done) { box.put("k", "new", done); });
    ASSERT_FALSE(failed);
    EXPECT_EQ(box.get("k"), StoreValue("previous"));
    // A further write must still work on the compacted file after the failed one.
    ASSERT_TRUE(put(box, "other", "o2"));
    close(*engine);

    auto reopened = makeEngine();
    StoreBox &again = EngineFixture::box(*reopened, "box");
    EXPECT_EQ(again.get("k"), StoreValue("previous"));
    EXPECT_EQ(again.get("other"), StoreValue("o2"));
}
