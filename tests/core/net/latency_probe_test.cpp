/*
 * Tests LatencyProbe with the system's ping and with small shell scripts in its place. The
 * fixture's temporary folder holds the scripts, a log with one line for each start, and a gate
 * file whose creation lets waiting scripts reply. The paths reach the scripts through environment
 * variables, which have to be set before the measurement starts. Results arrive through the Qt
 * event loop, so the tests keep it running with waitUntil until the expected state is reached.
 */
#include "core/net/latency_probe.h"

#include "support/console_capture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Outcome = LatencyProbe::Outcome;

// Replies after an optional wait, logging how it was started: "LC_ALL|arguments".
constexpr const char *kLoggingPing = R"(
for a; do last=$a; done
echo "$LC_ALL|$*" >> "$LOG"
while [ -n "$GATE" ] && [ ! -e "$GATE" ]; do sleep 0.05; done
echo "64 bytes from $last: icmp_seq=1 ttl=64 time=7.8 ms"
)";

// Runs the event loop until the condition holds or the time is up. The condition is asked once
// more at the end, so one met during the last pass still counts as success.
bool waitUntil(const std::function<bool()> &done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class LatencyProbeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The environment belongs to the whole process. A GATE left behind would make the scripts of a
    // later test wait for a file that is never created.
    void TearDown() override
    {
        qunsetenv("LOG");
        qunsetenv("GATE");
    }

    // The file is closed before it is returned, since Linux refuses to execute a file that is
    // still open for writing. The owner's execute permission is needed to start it directly.
    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The logging stand-in; with a gate it waits for that file before replying.
    QString loggingPing(bool gated = false)
    {
        // Children inherit the environment as it is when they start, so this must come before
        // measure().
        qputenv("LOG", QFile::encodeName(logPath()));
        if (gated)
            qputenv("GATE", QFile::encodeName(gatePath()));
        return script(QStringLiteral("ping"), kLoggingPing);
    }

    // Each line stands for one child started. Before the first start there is no log, which reads
    // as an empty list, so tests can poll this from the beginning.
    QStringList starts() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString logPath() const { return folder.filePath(QStringLiteral("starts.log")); }
    QString gatePath() const { return folder.filePath(QStringLiteral("gate")); }

    QTemporaryDir folder;
};

// Waits for one measurement of the given probe and returns what it completed with.
std::optional<Outcome> measureOnce(LatencyProbe &probe, const QString &address)
{
    std::optional<Outcome> outcome;
    probe.measure(address, [&](Outcome o) { outcome = o; });
    waitUntil([&] { return outcome.has_value(); });
    return outcome;
}

// Loopback usually answers in well under a millisecond, yet the result must be at least 1, so that
// it cannot be mistaken for zero or for the -1 of no answer.
TEST_F(LatencyProbeTest, SystemPingAnswersLoopbackInWholeMilliseconds)
{
    LatencyProbe probe;
    const std::optional<Outcome> outcome = measureOnce(probe, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->failed);
    EXPECT_GE(outcome->milliseconds, 1);
}

TEST_F(LatencyProbeTest, SystemPingTakesOptionsAndCommandsInAnAddressAsAName)
{
    // A shell would run the touch; a tool reading options would send nine requests to a host.
    const QString marker = folder.filePath(QStringLiteral("ran"));
    LatencyProbe probe;
    for (const QString &address : {QStringLiteral("-c 9"), QStringLiteral("; touch ") + marker,
                                   QStringLiteral("$(touch ") + marker + QStringLiteral(")")}) {
        const std::optional<Outcome> outcome = measureOnce(probe, address);
        ASSERT_TRUE(outcome) << address.toStdString();
        // Such an address has no host behind it and is reported like an unanswered request: -1,
        // but not a failure of the probe.
        EXPECT_EQ(outcome->milliseconds, -1) << address.toStdString();
        EXPECT_FALSE(outcome->failed) << address.toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker));
}

// The script exits with 1 but prints a report of one packet sent and none received. That is a
// valid measurement of a silent host, unlike the cases in the next test.
TEST_F(LatencyProbeTest, UnansweredRequestIsAResultNotAFailure)
{
    // The sandbox's network answers every address, so the silence comes from a stand-in.
    LatencyProbe probe(script(QStringLiteral("ping"), "sleep 0.2\necho '1 packets transmitted, 0 received, 100% packet "
                                                      "loss, time 0ms'\nexit 1\n"),
                       nullptr);
    const std::optional<Outcome> outcome = measureOnce(probe, QStringLiteral("192.0.2.1"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->milliseconds, -1);
    EXPECT_FALSE(outcome->failed);
}

// Four ways in which no measurement comes about: the program is missing, says nothing, reports an
// error, or does not end. Each must still complete its caller, flagged as failed and with -1.
TEST_F(LatencyProbeTest, FailuresOfTheProbeArePrintedAndFlagged)
{
    // The hanging script sleeps for 30 seconds, longer than waitUntil's 10, so the probe has to
    // give up by itself. Through exec the sleep replaces the shell and leaves no second process
    // behind when the child is ended.
    const struct
    {
        const char *name;
        QString program;
    } cases[] = {
        {"missing program", folder.filePath(QStringLiteral("no-such-ping"))},
        {"silent", script(QStringLiteral("silent"), "exit 0\n")},
        {"tool error", script(QStringLiteral("denied"), "echo 'ping: socket: Operation not permitted'; exit 2\n")},
        {"hangs", script(QStringLiteral("hangs"), "exec sleep 30\n")},
    };
    ConsoleCapture console;
    // The measurements run side by side, and each probe has to live until its own has completed.
    std::vector<std::unique_ptr<LatencyProbe>> probes;
    QMap<QString, Outcome> outcomes;
    for (const auto &c : cases) {
        probes.push_back(std::make_unique<LatencyProbe>(c.program, nullptr));
        probes.back()->measure(QStringLiteral("10.0.0.1"), [&outcomes, name = c.name](Outcome o) { outcomes[name] = o; });
    }
    const qsizetype count = std::ssize(cases);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == count; }));
    for (const auto &c : cases) {
        EXPECT_TRUE(outcomes[c.name].failed) << c.name;
        EXPECT_EQ(outcomes[c.name].milliseconds, -1) << c.name;
    }
    // One line for each failure, with some text after the prefix, so an empty message would not
    // count.
    EXPECT_EQ(console.lines().filter(QRegularExpression(QStringLiteral("^Ping error: \\S"))).size(), count)
        << console.lines().join(QLatin1Char('\n')).toStdString();
}

// The gate keeps the child waiting while callers join it. All three get the one result, in the
// order in which they asked.
TEST_F(LatencyProbeTest, CallersOfARunningMeasurementShareOneChild)
{
    LatencyProbe probe(loggingPing(true), nullptr);
    QStringList completions;
    for (const QString caller : {"list", "chain"})
        probe.measure(QStringLiteral("10.0.0.7"), [&, caller](Outcome o) { completions << caller + QString::number(o.milliseconds); });
    // The log line proves that the child is running, so the next request joins a started
    // measurement and not one still being set up.
    ASSERT_TRUE(waitUntil([&] { return starts().size() == 1; }));
    probe.measure(QStringLiteral("10.0.0.7"), [&](Outcome o) { completions << QStringLiteral("late") + QString::number(o.milliseconds); });
    QFile(gatePath()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return completions.size() == 3; }));

    // The script reports 7.8 ms and the callers get 7: the fraction is cut off, not rounded.
    EXPECT_EQ(completions, (QStringList{"list7", "chain7", "late7"}));
    // C is the value of LC_ALL, which keeps the tool's output untranslated. The -- ends the
    // options, so whatever follows is taken as an address.
    EXPECT_EQ(starts(), QStringList{"C|-4 -n -c 1 -W 2 -t 255 -- 10.0.0.7"});

    // Once it has completed, the next request measures again.
    ASSERT_TRUE(measureOnce(probe, QStringLiteral("10.0.0.7")));
    // The gate file is still there, so this second child replies without waiting.
    EXPECT_EQ(starts().size(), 2);
}

TEST_F(LatencyProbeTest, AtMostSixteenChildrenRunAtOnce)
{
    LatencyProbe probe(loggingPing(true), nullptr);
    constexpr int kAddresses = LatencyProbe::kMaxRunning + 4;
    QMap<QString, int> results;
    for (int i = 0; i < kAddresses; ++i) {
        const QString address = QStringLiteral("10.0.1.%1").arg(i);
        probe.measure(address, [&results, address](Outcome o) { results[address] = o.milliseconds; });
    }
    ASSERT_TRUE(waitUntil([&] { return starts().size() == LatencyProbe::kMaxRunning; }));
    // The condition is never true, so this simply runs the event loop for 200 ms and gives a child
    // beyond the limit time to show up in the log.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(starts().size(), LatencyProbe::kMaxRunning);
    // A caller of a measurement that still waits for its turn joins it as well.
    std::optional<Outcome> joined;
    probe.measure(QStringLiteral("10.0.1.19"), [&](Outcome o) { joined = o; });

    QFile(gatePath()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return results.size() == kAddresses && joined; }));
    EXPECT_EQ(starts().size(), kAddresses);
    EXPECT_EQ(results.value(QStringLiteral("10.0.1.19")), 7);
    EXPECT_EQ(joined->milliseconds, 7);
}

// The page is passed as the context of the callback and is destroyed before the result arrives.
TEST_F(LatencyProbeTest, CompletionOfAGoneCallerIsDropped)
{
    LatencyProbe probe(loggingPing(), nullptr);
    auto page = std::make_unique<QObject>();
    bool pageCalled = false;
    probe.measure(QStringLiteral("10.0.0.8"), page.get(), [&](Outcome) { pageCalled = true; });
    page.reset();
    // Waits for a result for the same address, so the dropped callback has had its chance to run
    // before the flag is checked.
    EXPECT_TRUE(measureOnce(probe, QStringLiteral("10.0.0.8")));
    EXPECT_FALSE(pageCalled);
}

} // namespace
