#include "store_engine_child_process.h"
#include "store_engine_fixture.h"

#include <QThread>

#include <iostream>
#include <map>
#include <random>

using namespace store_engine_test;
using StoreEngineCrashLoop = EngineFixture;

namespace {

const char *const writerRole = "loop";
// Few keys, so that most writes replace a frame and compactions run every few dozen writes.
constexpr int hotKeys = 24;
constexpr int opsPerRun = 100000;
// Writes the child keeps in flight, so that some always wait behind a compaction.
constexpr int inFlight = 6;
#ifdef __SANITIZE_ADDRESS__
// Each child starts the sanitized binary, several times slower.
constexpr int defaultKills = 50;
#else
constexpr int defaultKills = 200;
#endif

struct Op
{
    enum class Kind { Put, PutAll, Delete } kind;
    int id;
    QStringList keys;
};

// The writes of one run, the same in the child that makes them and the parent that checks
// them. Ids are unique across runs.
class Script
{
public:
    Script(unsigned seed, int run) : m_random(seed * 1000003u + unsigned(run)), m_nextId(run * opsPerRun) {}

    Op next()
    {
        const int roll = int(m_random() % 10);
        const Op::Kind kind = roll < 6 ? Op::Kind::Put : roll < 8 ? Op::Kind::PutAll : Op::Kind::Delete;
        const int count = kind == Op::Kind::PutAll ? 2 + int(m_random() % 3) : kind == Op::Kind::Delete ? 1 + int(m_random() % 2) : 1;
        Op op{kind, m_nextId++, {}};
        for (int i = 0; i < count; ++i)
            op.keys << key();
        op.keys.removeDuplicates();
        return op;
    }

private:
    // Half the writes go to four of the keys.
    QString key()
    {
        const int index = m_random() % 2 ? int(m_random() % 4) : int(m_random() % hotKeys);
        return QStringLiteral("k%1").arg(index);
    }

    std::mt19937 m_random;
    int m_nextId;
};

// Mostly a few kilobytes, one in five past the compactor's 64000-byte buffer.
QString valueOf(int id, const QString &key)
{
    std::mt19937 sizes{unsigned(id)};
    const int size = sizes() % 5 == 0 ? 64000 + int(sizes() % 70000) : 100 + int(sizes() % 4000);
    return QStringLiteral("%1|%2|").arg(id).arg(key) + QString(size, QLatin1Char('a' + id % 26));
}

// The child's part: writes with several in flight until killed, saying each write's id once
// its callback reported success.
void writeUntilKilled(const QString &argument)
{
    const QString folder = argument.section(QLatin1Char(';'), 0, 0);
    const unsigned seed = argument.section(QLatin1Char(';'), 1, 1).toUInt();
    const int run = argument.section(QLatin1Char(';'), 2, 2).toInt();
    // Outlive the engine, whose queued writes hold callbacks on them.
    int waiting = 0;
    bool failed = false;
    StoreEngine engine;
    engine.init(folder);
    Result<StoreBox *> opened = waitFor<Result<StoreBox *>>([&](auto done) { engine.open("loop", typeid(QString), done); });
    if (!opened)
        return ChildProcess::say(QStringLiteral("refused ") + opened.error());
    StoreBox &box = *opened.value();
    Script script(seed, run);
    QDeadlineTimer deadline(20000);
    while (!failed && !deadline.hasExpired()) {
        while (waiting < inFlight) {
            const Op op = script.next();
            auto done = [&waiting, &failed, id = op.id](Status status) {
                --waiting;
                failed = failed || !status;
                ChildProcess::say(status ? QString::number(id) : QStringLiteral("failed ") + status.error());
            };
            ++waiting;
            if (op.kind == Op::Kind::Delete) {
                box.removeAll(QList<StoreKey>(op.keys.begin(), op.keys.end()), done);
                continue;
            }
            StoreEntries entries;
            for (const QString &key : op.keys)
                entries.emplace_back(key, valueOf(op.id, key));
            box.putAll(std::move(entries), done);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// Per key, the value id it holds (absent: not in the map).
using State = std::map<QString, int>;

void replay(State &state, const Op &op)
{
    for (const QString &key : op.keys) {
        if (op.kind == Op::Kind::Delete)
            state.erase(key);
        else
            state[key] = op.id;
    }
}

// The run's writes replayed from the state before it: the state after each number of writes,
// and whether each write changes anything (a delete of absent keys writes nothing, and is
// acknowledged at once, before the writes ahead of it).
struct Replay
{
    std::vector<State> after{};
    std::vector<bool> writes{};

    Replay(const State &start, unsigned seed, int run, int count)
    {
        Script script(seed, run);
        State state = start;
        after.push_back(state);
        for (int index = 0; index < count; ++index) {
            const Op op = script.next();
            const bool present = std::any_of(op.keys.begin(), op.keys.end(), [&](const QString &key) { return state.contains(key); });
            writes.push_back(op.kind != Op::Kind::Delete || present);
            replay(state, op);
            after.push_back(state);
        }
    }

    // What a key may hold after a crash: its state after the first `appended` writes, or after
    // any later write the child may have issued.
    std::vector<std::optional<int>> allowed(int appended, const QString &key) const
    {
        std::vector<std::optional<int>> states;
        for (int count = appended; count <= appended + inFlight + 1; ++count) {
            auto found = after[size_t(count)].find(key);
            states.push_back(found == after[size_t(count)].end() ? std::nullopt : std::optional<int>(found->second));
        }
        return states;
    }
};

std::optional<int> heldId(const StoreBox &box, const QString &key)
{
    const StoreValue value = box.get(key);
    if (value.kind() != StoreValue::Kind::Text)
        return std::nullopt;
    const int id = value.toText().section(QLatin1Char('|'), 0, 0).toInt();
    // A value of the right id but not the right bytes counts as lost.
    return value.toText() == valueOf(id, key) ? std::optional<int>(id) : std::optional<int>(-1);
}

unsigned seedToUse()
{
    bool given = false;
    const unsigned seed = qEnvironmentVariable("OVRANT_CRASH_LOOP_SEED").toUInt(&given);
    return given ? seed : std::random_device()();
}

int killsToMake()
{
    bool given = false;
    const int kills = qEnvironmentVariableIntValue("OVRANT_CRASH_LOOP_KILLS", &given);
    return given && kills > 0 ? kills : defaultKills;
}

} // namespace

// Replay a failure with OVRANT_CRASH_LOOP_SEED; OVRANT_CRASH_LOOP_KILLS sets the number of kills.
TEST_F(StoreEngineCrashLoop, EveryAcknowledgedWriteOutlivesAKill)
{
    const QString childArgument = ChildProcess::argumentFor(writerRole);
    if (!childArgument.isEmpty())
        return writeUntilKilled(childArgument);

    const unsigned seed = seedToUse();
    const int kills = killsToMake();
    SCOPED_TRACE(QStringLiteral("seed %1 (OVRANT_CRASH_LOOP_SEED)").arg(seed).toStdString());
    std::mt19937 random(seed);
    State state;
    qint64 acknowledgedWrites = 0;
    int keysLost = 0;
    for (int run = 0; run < kills; ++run) {
        ChildProcess writer(writerRole, QStringLiteral("%1;%2;%3").arg(folder()).arg(seed).arg(run));
        const int target = int(random() % 160);
        if (target > 0) {
            ASSERT_TRUE(writer.waitForLines(target)) << "run " << run << ": " << writer.lines().join(' ').right(200).toStdString();
        }
        QThread::usleep(random() % 3000);
        writer.kill();
        // Appends land in the order the writes were made, though a write that starts a compaction
        // is acknowledged once it is over: every write up to the last acknowledged one that wrote
        // anything is on disk.
        int last = -1;
        for (const QString &line : writer.lines()) {
            ASSERT_FALSE(line.startsWith("failed") || line.startsWith("refused")) << "run " << run << ": " << line.toStdString();
            last = std::max(last, line.toInt() - run * opsPerRun);
        }
        const Replay replayed(state, seed, run, last + inFlight + 3);
        int appended = 0;
        for (const QString &line : writer.lines()) {
            const int index = line.toInt() - run * opsPerRun;
            if (replayed.writes[size_t(index)])
                appended = std::max(appended, index + 1);
        }
        acknowledgedWrites += writer.lines().size();

        auto engine = makeEngine();
        StoreBox &box = EngineFixture::box(*engine, "loop");
        State held;
        for (int index = 0; index < hotKeys; ++index) {
            const QString key = QStringLiteral("k%1").arg(index);
            const std::optional<int> id = heldId(box, key);
            const std::vector<std::optional<int>> states = replayed.allowed(appended, key);
            if (std::find(states.begin(), states.end(), id) == states.end()) {
                ++keysLost;
                ADD_FAILURE() << "run " << run << ": " << key.toStdString() << " holds " << id.value_or(-2)
                              << ", acknowledged " << states.front().value_or(-2);
            }
            if (id)
                held[key] = *id;
        }
        EXPECT_EQ(box.length(), qsizetype(held.size())) << "run " << run;
        close(*engine);
        state = held;
    }
    std::cout << "crash loop: " << kills << " kills, " << acknowledgedWrites << " acknowledged writes, " << keysLost
              << " keys lost, seed " << seed << std::endl;
    EXPECT_EQ(keysLost, 0);
}
