#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

namespace {

struct BenchRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QString benchPath()
{
    return QDir(QStringLiteral(OVRANT_BENCH_DIR)).filePath(QStringLiteral("store_bench"));
}

BenchRun storeBench(const QStringList &arguments)
{
    QProcess bench;
    bench.start(benchPath(), arguments);
    BenchRun run;
    if (!bench.waitForFinished(120000))
        return run;
    run.exitCode = bench.exitStatus() == QProcess::NormalExit ? bench.exitCode() : -1;
    run.out = bench.readAllStandardOutput();
    run.err = bench.readAllStandardError();
    return run;
}

std::map<QString, QJsonObject> collectionsOf(const QByteArray &dump)
{
    std::map<QString, QJsonObject> collections;
    for (const QByteArray &line : dump.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject collection = QJsonDocument::fromJson(line).object();
        collections[collection.value("collection").toString()] = collection;
    }
    return collections;
}

} // namespace

// What fill adds through the repositories, dump prints back from the files: every record under
// its key, in key order, with the passwords masked.
TEST(StoreBenchDumpTest, FilledRecordsArePrintedBack)
{
    ASSERT_TRUE(QFileInfo::exists(benchPath())) << "build the store_bench target";
    TempDataFolder folder;
    const QString data = folder.filePath(QStringLiteral("data"));
    const int count = 25;
    const BenchRun filled = storeBench({"fill", data, QString::number(count)});
    ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();

    const BenchRun dumped = storeBench({"dump", data});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
    EXPECT_FALSE(dumped.out.contains("pw-")) << "a password in clear";
    const auto collections = collectionsOf(dumped.out);
    EXPECT_EQ(collections.size(), 13u);
    for (const char *name : {"hosts", "commands", "notes"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(collections.contains(name));
        const QJsonObject &collection = collections.at(name);
        EXPECT_EQ(collection.value("count").toInt(), count);
        const QJsonArray records = collection.value("records").toArray();
        ASSERT_EQ(records.size(), count);
        QString previous;
        for (const QJsonValue &entry : records) {
            const QString key = entry[0].toString();
            EXPECT_LT(previous, key);
            EXPECT_EQ(entry[1]["id"].toString(), key);
            previous = key;
        }
    }
    EXPECT_EQ(collections.at("hosts").value("records")[0][1]["password"].toString(), "***");
    EXPECT_EQ(collections.at("configs").value("count").toInt(), 20);

    // A collection that cannot be opened ends the dump with its error.
    ASSERT_TRUE(QFile::remove(QDir(data).filePath(QStringLiteral("notes.kvs"))));
    ASSERT_TRUE(QDir(data).mkpath(QStringLiteral("notes.kvs/blocked")));
    const BenchRun refused = storeBench({"dump", data});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(refused.err.isEmpty());
}
