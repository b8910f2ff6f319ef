/*
 * Kills a child process in the middle of its writes and checks that each put it reported can still
 * be read. The same test body runs in both processes: the child writes until it dies, while the
 * parent counts its lines, kills it and opens the same folder itself. The data stays from run to
 * run, so each check also covers the keys of earlier runs.
 */
#include "store_engine_child_process.h"
#include "store_engine_fixture.h"

#include <QDeadlineTimer>

#include <map>
#include <random>

using namespace store_engine_test;
using StoreEngineCrash = EngineFixture;

namespace {

const char *const writerRole = "writer";
constexpr int keysPerRun = 16;
constexpr int maxPuts = 100000;

// Indexes 1 and 17 of run 2 both give "r2-1", so from the 17th put on each put replaces an earlier
// value.
QString keyOf(int run, int index)
{
    return QStringLiteral("r%1-%2").arg(run).arg(index % keysPerRun);
}

// The value names the put that wrote it; the padding makes frames of a realistic size.
QString valueOf(int index)
{
    return QStringLiteral("%1|").arg(index) + QString(500, QLatin1Char('v'));
}

int indexIn(const StoreValue &value)
{
    // Put indexes start at 0, so the -1 for an absent value cannot match one.
    return value.kind() == StoreValue::Kind::Text ? value.toText().section(QLatin1Char('|'), 0, 0).toInt() : -1;
}

// The child's part: puts one after the other, each awaited, saying each one that completed.
// Keys repeat, so compactions run too.
void writeUntilKilled(const QString &argument)
{
    const QString folder = argument.section(QLatin1Char(';'), 0, 0);
    const int run = argument.section(QLatin1Char(';'), 1, 1).toInt();
    StoreEngine engine;
    engine.init(folder);
    Result<StoreBox *> box = waitFor<Result<StoreBox *>>([&](auto done) { engine.open("crash", typeid(QString), done); });
    if (!box)
        return ChildProcess::say(QStringLiteral("refused ") + box.error());
    // Ends the child by itself if the parent never gets to kill it.
    QDeadlineTimer deadline(20000);
    for (int index = 0; index < maxPuts && !deadline.hasExpired(); ++index) {
        Status put = waitFor<Status>([&](auto done) { box.value()->put(keyOf(run, index), valueOf(index), done); });
        if (!put)
            return ChildProcess::say(QStringLiteral("failed ") + put.error());
        ChildProcess::say(QString::number(index));
    }
}

// The last completed put of each key of the run, and the put in flight when the child died.
struct Outcome
{
    std::map<QString, int> completed;
    std::optional<std::pair<QString, int>> inFlight;
};

Outcome outcomeOf(int run, const QStringList &lines)
{
    Outcome outcome;
    int last = -1;
    for (const QString &line : lines) {
        last = line.toInt();
        outcome.completed[keyOf(run, last)] = last;
    }
    if (last + 1 < maxPuts)
        outcome.inFlight = std::pair(keyOf(run, last + 1), last + 1);
    return outcome;
}

} // namespace

TEST_F(StoreEngineCrash, KilledWriterLosesAtMostThePutInFlight)
{
    const QString childArgument = ChildProcess::argumentFor(writerRole);
    if (!childArgument.isEmpty())
        return writeUntilKilled(childArgument);

    constexpr int kills = 30;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(0, 400);
    std::map<QString, int> expected;
    for (int run = 0; run < kills; ++run) {
        SCOPED_TRACE(run);
        ChildProcess writer(writerRole, folder() + QLatin1Char(';') + QString::number(run));
        const int target = killAfter(random);
        // A target of 0 kills without waiting, possibly before the child has opened the store.
        if (target > 0) {
            ASSERT_TRUE(writer.waitForLines(target)) << writer.lines().join(' ').right(200).toStdString();
        }
        writer.kill();
        for (const QString &line : writer.lines())
            ASSERT_FALSE(line.startsWith("failed") || line.startsWith("refused")) << line.toStdString();

        const Outcome outcome = outcomeOf(run, writer.lines());
        auto engine = makeEngine();
        StoreBox &box = EngineFixture::box(*engine, "crash");
        for (const auto &[key, index] : outcome.completed)
            expected[key] = index;
        // The put in flight may have reached the disk without being reported, so either outcome is
        // accepted. If its value is not there, the key must still hold its previous put, or be
        // absent, which the length check catches.
        if (outcome.inFlight) {
            const auto &[key, index] = *outcome.inFlight;
            if (indexIn(box.get(key)) == index)
                expected[key] = index;
        }
        for (const auto &[key, index] : expected)
            ASSERT_EQ(indexIn(box.get(key)), index) << key.toStdString();
        ASSERT_EQ(box.length(), qsizetype(expected.size()));
        close(*engine);
    }
}
