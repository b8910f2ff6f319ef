/*
 * Feeds probe replies, as raw JSON bytes, straight into the MonitorReadings functions and checks
 * what they leave in a TermMonitor, with no session or server involved. Each apply function
 * returns a result and, on success, updates its own reading. CPU, memory and network also keep a
 * bounded history, so within those tests the order and number of calls decide the expected values.
 * The last test covers the text formatters alone.
 */
#include "core/model/size_formatter.h"
#include "core/session/monitor_readings.h"
#include "core/session/term_monitor.h"

#include <gtest/gtest.h>

namespace {

// Outputs of the probe scripts, captured on a Linux machine with eight cores.
const QByteArray kCpu = R"({"timestamp": 1797447556, "avg": {"user": 68.1, "system": 31.9, "idle": 0.0, "usage": 100.0},)"
                        R"("cpu0": {"user": 60.0, "system": 40.0, "idle": 0.0, "usage": 99.5},)"
                        R"("cpu2": {"user": 76.1, "system": 23.9, "idle": 0.0, "usage": 12.5},)"
                        R"("cpu10": {"user": 1.0, "system": 1.0, "idle": 98.0, "usage": 2.0},)"
                        R"("cpu1": {"user": 38.0, "system": 62.0, "idle": 0.0, "usage": 100.0}})";
const QByteArray kMemory = R"({"memory":{"total":24682084,"free":16715624,"used":4977280,"buffcache":2989180,)"
                           R"("swapTotal":0,"swapUsed":0,"swapFree":0}})";
// Sizes arrive as text here, unlike the memory figures, and still have to come out as numbers.
const QByteArray kDisk = R"({"fsSize":[{"fs":"devtmpfs","type":"devtmpfs","size":"12332152","available":"12332152",)"
                         R"("percent":"0%","mount":"/dev"},{"fs":"/dev/vda","type":"ext4","size":"264212084",)"
                         R"("available":"80994408","percent":"20%","mount":"/"}]})";
// The second entry holds the awkward values: a name with an escaped quote and backslash, and a
// null memory figure.
const QByteArray kProcesses =
    R"({"top_processes":[{"pid":12028,"name":"gdb","cpu":70.3,"mem":0.4,"mem_usage":122144,)"
    R"("cmd_b64":"Z2RiIC1xCg==","exe":"/usr/bin/gdb","state":"S","threads":9,"ppid":12027,"user":"root",)"
    R"("read_bytes":0,"write_bytes":0,"fd_count":4},{"pid":12139,"name":"a \"b\\ c","cpu":44.1,"mem":0.0,)"
    R"("mem_usage":null,"cmd_b64":"Cg==","exe":"null","state":"","threads":0,"ppid":0,"user":"unknown",)"
    R"("read_bytes":0,"write_bytes":0,"fd_count":0}]})";

// The arguments are running byte totals, not rates; a rate comes from the difference between two
// calls.
QByteArray network(qint64 rx, qint64 tx)
{
    return QStringLiteral(R"({"networkStat":[{"interface":"eth0","rxBytes":%1,"txBytes":%2}]})")
        .arg(rx)
        .arg(tx)
        .toUtf8();
}

TEST(MonitorReadingsTest, CpuSamplesBuildOrderedSeriesOfSixtyPointsSharingOneTimestamp)
{
    TermMonitor monitor;
    // The points take the time passed in, not the timestamp inside the reply. Samples run from
    // 1000 to 1060, which is 61, so the one at 1000 drops out and 1001 becomes the first.
    for (qint64 second = 0; second < 61; ++second)
        ASSERT_TRUE(MonitorReadings::applyCpu(monitor, kCpu, 1000 + second).ok());
    ASSERT_TRUE(monitor.cpu.value().has_value());
    EXPECT_DOUBLE_EQ(monitor.cpu.value()->avg.usage, 100.0);
    // The average is held apart and does not count as a core.
    EXPECT_EQ(monitor.cpu.value()->cores.size(), 4);
    QStringList keys;
    for (const auto &[key, points] : monitor.cpuHistory.value()) {
        keys << key;
        ASSERT_EQ(points.size(), 60) << key.toStdString();
        EXPECT_EQ(points.first().timestamp, 1001);
        EXPECT_EQ(points.last().timestamp, 1060);
    }
    // Series are ordered by key as text, not by core number or by their order in the reply, so
    // cpu10 comes before cpu2. That puts cpu2, with its usage of 12.5, at index 4 below.
    EXPECT_EQ(keys, (QStringList{"avg", "cpu0", "cpu1", "cpu10", "cpu2"}));
    EXPECT_DOUBLE_EQ(monitor.cpuHistory.value()[4].second.last().usage, 12.5);
}

TEST(MonitorReadingsTest, BadOutputsFailAndLeaveTheReadingsAsTheyWere)
{
    struct Case
    {
        const char *what;
        QByteArray output;
    };
    // In the last case avg is complete and only a core is wrong, yet the whole reply is refused,
    // so a reading is never stored in part.
    const QList<Case> cases = {
        {"not JSON", "bash: mapfile: command not found\n"},
        {"not UTF-8", "{\"timestamp\": 1, \"avg\": {}} \xff"},
        {"timestamp not whole", R"({"timestamp": 1.5, "avg": {"user": 1, "system": 1, "idle": 1, "usage": 1}})"},
        {"avg missing", R"({"timestamp": 1})"},
        {"usage missing", R"({"timestamp": 1, "avg": {"user": 1, "system": 1, "idle": 1}})"},
        {"core usage a text", R"({"timestamp": 1, "avg": {"user": 1, "system": 1, "idle": 1, "usage": 1},)"
                              R"("cpu0": {"user": 1, "system": 1, "idle": 1, "usage": "1"}})"},
    };
    // A fresh monitor for each case, so anything found in it was written by that case's failed
    // call.
    for (const Case &c : cases) {
        TermMonitor monitor;
        EXPECT_FALSE(MonitorReadings::applyCpu(monitor, c.output, 1).ok()) << c.what;
        EXPECT_FALSE(monitor.cpu.value().has_value()) << c.what;
        EXPECT_TRUE(monitor.cpuHistory.value().isEmpty()) << c.what;
    }
    TermMonitor monitor;
    // The pid is required and must be a number: a text pid and a missing one both fail the whole
    // reply.
    EXPECT_FALSE(MonitorReadings::applyProcesses(monitor, R"({"top_processes":[{"pid":"1","name":"x","cpu":1,"mem":1}]})").ok());
    EXPECT_FALSE(MonitorReadings::applyProcesses(monitor, R"({"top_processes":[{"name":"x","cpu":1,"mem":1}]})").ok());
    EXPECT_FALSE(MonitorReadings::applyUptime(monitor, "up 3 days\n").ok());
    EXPECT_FALSE(MonitorReadings::applyMemory(monitor, "oops").ok());
    // The dash is the text shown before any uptime has been read.
    EXPECT_EQ(monitor.uptimeText.value(), QStringLiteral("-"));
    EXPECT_TRUE(monitor.topProcesses.value().processes.isEmpty());
}

TEST(MonitorReadingsTest, MemoryPercentTruncatesAndKeepsTenOfHistory)
{
    struct Case
    {
        QByteArray memory;
        int percent;
    };
    // Zero total gives 0 rather than a division by zero. 1 of 3 is cut to 33, and 29 of 100 gives
    // 28, because 29 / 100 * 100 in doubles falls just short of 29. A figure given as text counts
    // as missing, and a reply without memory still succeeds with 0.
    const QList<Case> cases = {
        {R"({"memory":{"total":0,"used":0}})", 0},       {R"({"memory":{"total":8000,"used":4000}})", 50},
        {R"({"memory":{"total":3,"used":1}})", 33},      {R"({"memory":{"total":100,"used":29}})", 28},
        {R"({"memory":{"total":100,"used":"29"}})", 0},  {R"({"swap":{}})", 0},
    };
    TermMonitor monitor;
    for (const Case &c : cases) {
        ASSERT_TRUE(MonitorReadings::applyMemory(monitor, c.memory).ok());
        EXPECT_EQ(monitor.memory.value().usageHistory.last(), c.percent) << c.memory.toStdString();
    }
    EXPECT_FALSE(monitor.memory.value().total.has_value()) << "a reply without memory has every value missing";
    // The six cases above left six entries; five more make eleven. The 0 of the first case drops
    // out and the 50 of the second leads. Each new entry is 4977280 of 24682084, or 20.16 percent,
    // cut to 20.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(MonitorReadings::applyMemory(monitor, kMemory).ok());
    EXPECT_EQ(monitor.memory.value().usageHistory.size(), 10);
    EXPECT_EQ(monitor.memory.value().usageHistory.first(), 50) << "the oldest went first";
    EXPECT_EQ(monitor.memory.value().usageHistory.last(), 20);
    EXPECT_EQ(monitor.memory.value().buffCache, 2989180);
}

// The last argument is the number of seconds since the previous reading. Each rate is the growth
// of a counter divided by it.
TEST(MonitorReadingsTest, NetworkRatesUseTheTimeThatPassedAndNeverGoNegative)
{
    TermMonitor monitor;
    ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, network(1000, 500), 0).ok());
    EXPECT_TRUE(monitor.network.value().networkStat.first().history.isEmpty()) << "one reading has no rate";

    // Received: (4000 - 1000) / 1.5 = 2000. Sent: (1100 - 500) / 1.5 = 400.
    ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, network(4000, 1100), 1.5).ok());
    ASSERT_EQ(monitor.network.value().networkStat.first().history.size(), 1);
    EXPECT_EQ(monitor.network.value().networkStat.first().history.last(), (NetworkRate{2000, 400}));

    // Each direction is handled on its own: received falls from 4000 to 10 and gives 0, while sent
    // still gives (1300 - 1100) / 2 = 100.
    ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, network(10, 1300), 2).ok());
    EXPECT_EQ(monitor.network.value().networkStat.first().history.last(), (NetworkRate{0, 100}))
        << "a counter that went back (interface reset) is no traffic";

    // Two rates so far plus twelve make fourteen, of which ten are kept. Unchanged counters add a
    // rate too.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, network(10, 1300), 1).ok());
    EXPECT_EQ(monitor.network.value().networkStat.first().history.size(), 10);

    const QByteArray added = R"({"networkStat":[{"interface":"eth0","rxBytes":10,"txBytes":1300},)"
                             R"({"interface":"veth1a2b","rxBytes":90000,"txBytes":5}]})";
    // Measured from zero, the 90000 bytes already counted would show up as one second's traffic.
    ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, added, 1).ok());
    EXPECT_TRUE(monitor.network.value().networkStat.last().history.isEmpty()) << "a new interface has no rate yet";

    // Wrong types are tolerated here: a numeric interface name leaves the entry without a name,
    // and an object in place of the list reads as an empty list. Both calls succeed.
    ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, R"({"networkStat":[{"interface":7}]})", 1).ok());
    EXPECT_FALSE(monitor.network.value().networkStat.first().interface.has_value());
    ASSERT_TRUE(MonitorReadings::applyNetwork(monitor, R"({"networkStat":{}})", 1).ok());
    EXPECT_TRUE(monitor.network.value().networkStat.isEmpty());
}

TEST(MonitorReadingsTest, DisksAndProcessesReadWithTheirFallbacks)
{
    TermMonitor monitor;
    ASSERT_TRUE(MonitorReadings::applyDisk(monitor, kDisk).ok());
    const FileSystemData &disks = monitor.fileSystem.value();
    ASSERT_EQ(disks.fsSize.size(), 2);
    ASSERT_TRUE(disks.getRoot().has_value());
    EXPECT_EQ(disks.getRoot()->size, 264212084);
    EXPECT_EQ(disks.getRoot()->percent, QStringLiteral("20%"));
    // The first entry is mounted on /dev, so a list holding only that one has no root.
    EXPECT_FALSE(FileSystemData{{disks.fsSize.first()}}.getRoot().has_value());
    // An entry with a field of the wrong type becomes a default one but keeps its place, so two
    // entries in give two out.
    ASSERT_TRUE(MonitorReadings::applyDisk(monitor, R"({"fsSize":[{"fs":1,"mount":"/"},{"size":"x"}]})").ok());
    EXPECT_EQ(monitor.fileSystem.value().fsSize, (QList<FileSystemInfo>{{}, {}}));
    ASSERT_TRUE(MonitorReadings::applyDisk(monitor, R"({"fsSize":"none"})").ok());
    EXPECT_TRUE(monitor.fileSystem.value().fsSize.isEmpty());

    ASSERT_TRUE(MonitorReadings::applyProcesses(monitor, kProcesses).ok());
    const QList<TopProcess> &processes = monitor.topProcesses.value().processes;
    ASSERT_EQ(processes.size(), 2);
    EXPECT_EQ(processes[0].decodedCmd(), QStringLiteral("gdb -q\n"));
    EXPECT_EQ(processes[0].memUsage, 122144);
    EXPECT_EQ(processes[1].name, QStringLiteral("a \"b\\ c"));
    EXPECT_FALSE(processes[1].memUsage.has_value());
    // The first text is not base64 at all. The second is well formed, so it fails on the content
    // it holds rather than on its form.
    for (const char *bad : {"not base64!", "/w=="}) {
        TopProcess process;
        process.cmdB64 = QString::fromLatin1(bad);
        EXPECT_EQ(process.decodedCmd(), QStringLiteral("[解析失败]")) << bad;
    }
}

TEST(MonitorReadingsTest, Formatters)
{
    // Only whole units appear and a zero part is left out: 86400 is a day with no hours, while
    // 90000 is 86400 + 3600, a day and an hour.
    const QList<std::pair<qint64, QString>> uptimes = {
        {3599, "不满一个小时"}, {3600, "1 小时"}, {86400, "1 天"}, {90000, "1 天 1 小时"}};
    for (const auto &[seconds, text] : uptimes)
        EXPECT_EQ(MonitorReadings::uptimeText(seconds), text) << seconds;
    // The input is in KB, so 1048576, which is 1024 * 1024, is one GB. 1023 stays just below the
    // first step, and a missing value reads as zero.
    EXPECT_EQ(MemoryModel::formatSize(1048576), QStringLiteral("1.00 GB"));
    EXPECT_EQ(MemoryModel::formatSize(1023), QStringLiteral("1023 KB"));
    EXPECT_EQ(MemoryModel::formatSize(std::nullopt), QStringLiteral("0 KB"));
}

} // namespace
