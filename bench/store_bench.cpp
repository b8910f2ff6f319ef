// Single awaited puts of 100,000 text values of about 500 bytes, then a fresh engine loading
// the collection. Usage: store_bench DATA_FOLDER
#include "core/storage/store_box.h"
#include "core/storage/store_engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int putCount = 100000;
const QString collection = QStringLiteral("bench");

QString valueOf(int index)
{
    return QStringLiteral("%1 ").arg(index, 6, 10, QLatin1Char('0')) + QString(493, QLatin1Char('x'));
}

Result<StoreBox *> openBox(StoreEngine &engine)
{
    std::optional<Result<StoreBox *>> opened;
    engine.open(collection, typeid(QString), [&opened](Result<StoreBox *> box) { opened = std::move(box); });
    while (!opened)
        QCoreApplication::processEvents();
    return std::move(*opened);
}

// Each put is issued from the completion of the one before.
Status putAll(StoreBox &box)
{
    QEventLoop loop;
    Status outcome;
    std::function<void(int)> putFrom = [&](int index) {
        box.put(QStringLiteral("key%1").arg(index), valueOf(index), [&, index](Status status) {
            if (!status || index + 1 == putCount) {
                outcome = status;
                return loop.quit();
            }
            putFrom(index + 1);
        });
    };
    putFrom(0);
    loop.exec();
    return outcome;
}

void closeEngine(StoreEngine &engine)
{
    bool closed = false;
    engine.close([&closed] { closed = true; });
    while (!closed)
        QCoreApplication::processEvents();
}

int fail(const QString &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

Result<double> timePuts(const QString &folder)
{
    StoreEngine engine;
    engine.init(folder);
    Result<StoreBox *> box = openBox(engine);
    if (!box)
        return Result<double>::failure(box.error());
    QElapsedTimer timer;
    timer.start();
    Status written = putAll(*box.value());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!written)
        return Result<double>::failure(written.error());
    closeEngine(engine);
    return seconds;
}

Result<double> timeLoad(const QString &folder)
{
    StoreEngine engine;
    engine.init(folder);
    QElapsedTimer timer;
    timer.start();
    Result<StoreBox *> box = openBox(engine);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!box)
        return Result<double>::failure(box.error());
    if (box.value()->length() != putCount)
        return Result<double>::failure(QStringLiteral("Loaded %1 values of %2.").arg(box.value()->length()).arg(putCount));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return fail(QStringLiteral("usage: store_bench DATA_FOLDER"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString dataFile = StoreEngine::joinPath(folder, collection + QStringLiteral(".kvs"));
    QFile::remove(dataFile);

    Result<double> puts = timePuts(folder);
    if (!puts)
        return fail(puts.error());
    std::printf("puts: %.0f puts/s\n", putCount / puts.value());
    Result<double> load = timeLoad(folder);
    if (!load)
        return fail(load.error());
    std::printf("load: %.0f MB/s\n", double(QFileInfo(dataFile).size()) / 1e6 / load.value());
    return 0;
}
