// Single awaited puts of 100,000 text values of about 500 bytes, then a fresh engine loading
// the collection. Usage: store_bench DATA_FOLDER
// Two more commands check the format from outside, on a data folder DIR:
//   store_bench dump DIR    one JSON line per collection of the application, secrets as "***"
//   store_bench fill DIR N  adds N hosts, N commands and N notes through the repositories
#include "core/common/locator.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/model/store_json.h"
#include "core/storage/store_box.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int putCount = 100000;
// Also names the data file, bench.kvs, which measure deletes beforehand and sizes afterwards.
const QString collection = QStringLiteral("bench");

// Six digits, a space and 493 letters make 500 characters for every index below putCount: index 42
// starts with 000042. Equal lengths keep the work per put the same while the values still differ.
QString valueOf(int index)
{
    return QStringLiteral("%1 ").arg(index, 6, 10, QLatin1Char('0')) + QString(493, QLatin1Char('x'));
}

// Turns the engine's callback into a plain return value by running the event loop until the answer
// arrives, so it must be called on the thread of that loop. There is no time limit. An open that
// fails comes back as the failed Result, which callers check before using the box.
Result<StoreBox *> openBox(StoreEngine &engine, const QString &name = collection, ValueKind kind = typeid(QString))
{
    std::optional<Result<StoreBox *>> opened;
    engine.open(name, kind, [&opened](Result<StoreBox *> box) { opened = std::move(box); });
    while (!opened)
        QCoreApplication::processEvents();
    return std::move(*opened);
}

// Each put is issued from the completion of the one before.
Status putAll(StoreBox &box)
{
    // The nested loop keeps this frame alive while the puts run, which matters because the
    // completions refer to locals here, putFrom included. quit has no effect before exec, so the
    // last completion has to come from the running loop.
    QEventLoop loop;
    Status outcome;
    std::function<void(int)> putFrom = [&](int index) {
        // The index is captured by value: putFrom has returned by the time its completion runs,
        // and its parameter is gone.
        box.put(QStringLiteral("key%1").arg(index), valueOf(index), [&, index](Status status) {
            // Ends at the first failure or after index 99,999, the last one, and hands on that
            // put's status; a failure leaves the later keys unwritten.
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

// Waits for the engine's own word that it has closed. measure depends on this: a second engine
// then opens the same folder, and the size of the data file is read.
void closeEngine(StoreEngine &engine)
{
    bool closed = false;
    engine.close([&closed] { closed = true; });
    while (!closed)
        QCoreApplication::processEvents();
}

// Returns 1, the exit status for failure, so that the commands can report and leave in one
// statement.
int fail(const QString &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

// Times the puts alone: the collection is opened before the clock starts and the engine closed
// after it is read. The box is used only while the engine that handed it out is alive.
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

// Here the open itself is timed, since opening is what loads the collection. The engine is a new
// one, so it holds nothing from timePuts.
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
    // A load that dropped values would look fast, so a wrong count is an error and gives no rate.
    if (box.value()->length() != putCount)
        return Result<double>::failure(QStringLiteral("Loaded %1 values of %2.").arg(box.value()->length()).arg(putCount));
    return seconds;
}


// The collections of the application, each with the JSON form of its values. "settings" is the
// store helper's own collection of text values.
struct DumpedCollection
{
    const char *name;
    ValueKind kind;
    // Lets dumpLine handle every value type through one signature; the type itself is fixed in the
    // table below.
    OrderedJson (*json)(const StoreValue &);
};

// Members holding a secret show "***" when set; an empty or absent secret shows as it is.
template <typename T>
OrderedJson maskedJson(const StoreValue &value)
{
    // A value that yields no record of this type is written in its plain JSON form instead of
    // being left out.
    const auto record = value.record<T>();
    if (!record)
        return StoreJson::toJson(value);
    const std::vector<QString> secrets = T::schema().secretNames(*record);
    JsonMembers members = record->toJson();
    for (auto &[name, member] : members) {
        // Compares the JSON text, where an absent value reads null and an empty string is two
        // quotes. A password of abc becomes three stars, while an empty one stays empty, so a dump
        // still shows whether a secret is set.
        const QByteArray text = member.toText();
        if (std::find(secrets.begin(), secrets.end(), name) != secrets.end() && text != "null" && text != "\"\"")
            member = OrderedJson(QJsonValue(QStringLiteral("***")));
    }
    return members;
}

// The rows are dumped in this order. The type in the kind column has to match the one given to
// maskedJson, because the first opens the collection and the second reads its values. The last row
// holds plain text without a schema, hence the direct toJson.
const DumpedCollection dumpedCollections[] = {
    {UserServiceLogic::collectionName, typeid(UserModel), maskedJson<UserModel>},
    {ConfigServiceLogic::collectionName, typeid(ConfigItem), maskedJson<ConfigItem>},
    {HostServiceLogic::collectionName, typeid(HostModel), maskedJson<HostModel>},
    {GroupServiceLogic::collectionName, typeid(GroupModel), maskedJson<GroupModel>},
    {CertificateServiceLogic::collectionName, typeid(CertificateModel), maskedJson<CertificateModel>},
    {CommandServiceLogic::commandCollectionName, typeid(CommandModel), maskedJson<CommandModel>},
    {CommandServiceLogic::groupCollectionName, typeid(CommandGroupModel), maskedJson<CommandGroupModel>},
    {NotesServiceLogic::collectionName, typeid(NoteModel), maskedJson<NoteModel>},
    {NoteGroupsServiceLogic::collectionName, typeid(NoteGroupModel), maskedJson<NoteGroupModel>},
    {ForwardServiceLogic::collectionName, typeid(ForwardModel), maskedJson<ForwardModel>},
    {ActiveStatusServiceLogic::collectionName, typeid(ActiveStatusModel), maskedJson<ActiveStatusModel>},
    {HighlightServiceLogic::collectionName, typeid(HighlightModel), maskedJson<HighlightModel>},
    {"settings", typeid(QString), StoreJson::toJson},
};

// Builds one object with the name, the count and the records, each record a pair of key and value.
// Pairs are used because a JSON object's names are strings: key 3 stays a number here and key "3"
// a string, so the two can be told apart.
QByteArray dumpLine(const DumpedCollection &collection, const StoreBox &box)
{
    JsonElements records;
    const std::vector<StoreKey> keys = box.keys();
    for (const StoreKey &key : keys) {
        const OrderedJson keyJson = key.isInt() ? QJsonValue(qint64(key.toInt())) : QJsonValue(key.text());
        records.emplace_back(JsonElements{keyJson, collection.json(box.get(key))});
    }
    return OrderedJson(JsonMembers{{QStringLiteral("collection"), QJsonValue(QString::fromLatin1(collection.name))},
                                   {QStringLiteral("count"), QJsonValue(qint64(keys.size()))},
                                   {QStringLiteral("records"), std::move(records)}})
        .toText();
}

// The store of DIR with every serializer registered, secrets under the user's own key.
Status openStore(StoreEngine &engine, const QString &folder, const DataProtection &protection)
{
    // The serializers go in before the engine is initialised, and a failed registration leaves it
    // uninitialised; callers must stop on that status.
    Status registered = registerRecordAdapters(engine.registry(), protection);
    if (registered)
        engine.init(folder);
    return registered;
}

// Prints as it goes, so when a collection cannot be opened the lines before it are already out and
// the exit status is what tells of the failure.
int dump(const QString &folder)
{
    StoreEngine engine;
    DataProtection protection;
    if (Status opened = openStore(engine, folder, protection); !opened)
        return fail(opened.error());
    for (const DumpedCollection &collection : dumpedCollections) {
        Result<StoreBox *> box = openBox(engine, QString::fromLatin1(collection.name), collection.kind);
        if (!box)
            return fail(box.error());
        std::printf("%s\n", dumpLine(collection, *box.value()).constData());
    }
    closeEngine(engine);
    return 0;
}

// Repeats the unit until the text is long enough and cuts the rest: "notes " to 40 makes seven
// repeats, 42 characters, less two. The unit must not be empty, or the loop would not end.
QString filler(const QString &unit, int length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    return text.left(length);
}

std::shared_ptr<HostModel> sampleHost(int index)
{
    auto host = std::make_shared<HostModel>();
    // A fresh id per record, so filling the same folder again adds records under new ids although
    // the names repeat.
    host->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    host->name = QStringLiteral("web-%1").arg(index, 4, 10, QLatin1Char('0'));
    // Spreads the index over the last three parts of the address: 70000 gives 10.1.17.112.
    // Addresses stay distinct and in range for indices below 16,777,216.
    host->ipAddress = QStringLiteral("10.%1.%2.%3").arg(index / 65536).arg(index / 256 % 256).arg(index % 256);
    host->groupId = QStringLiteral("default");
    host->username = QStringLiteral("deploy");
    // The index makes each password different; the filler only adds length.
    host->password = QStringLiteral("pw-%1-").arg(index) + filler(QStringLiteral("x7Q"), 12);
    host->remark = QStringLiteral("机房 B 排 %1: nginx + app server, ").arg(index) + filler(QStringLiteral("notes "), 40);
    host->encoding = QStringLiteral("utf-8");
    host->lastConnection = QDateTime::currentDateTime();
    return host;
}

std::shared_ptr<CommandModel> sampleCommand(int index)
{
    auto command = std::make_shared<CommandModel>();
    command->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command->name = QStringLiteral("restart service %1").arg(index);
    // One arg call fills both places of %1, so index 7 names app-7 twice.
    command->code = QStringLiteral("sudo systemctl restart app-%1 && journalctl -u app-%1 -n 50 | ").arg(index)
        + filler(QStringLiteral("grep -v DEBUG | "), 150);
    command->createTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return command;
}

std::shared_ptr<NoteModel> sampleNote(int index)
{
    auto note = std::make_shared<NoteModel>();
    note->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    note->title = QStringLiteral("Runbook %1").arg(index);
    note->plainText = filler(QStringLiteral("Check the disk, rotate the logs, restart the worker. "), 1000);
    // In the raw string the backslash and n stay two characters, which JSON reads as a line break.
    // The text goes in unescaped, which works because the filler sentence holds no quotes or
    // backslashes.
    note->content = QStringLiteral(R"([{"insert":"%1\n"}])").arg(note->plainText);
    note->createdAt = QDateTime::currentDateTime();
    // Copied rather than read from the clock again, so both times of a new note are equal.
    note->updatedAt = note->createdAt;
    return note;
}

// Runs the event loop until the collection is open: waiters are served in the order they asked,
// so the repository that asked first has its handle by then.
Status awaitOpen(const QString &name, ValueKind kind)
{
    std::optional<Status> opened;
    StoreHelper &helper = Locator::get<StoreHelper>();
    helper.openBox(name, kind, [&opened](Result<StoreBox *> box) {
        opened = box ? Status() : Status::failure(box.error());
    });
    while (!opened)
        QCoreApplication::processEvents();
    return *opened;
}

Status startRepositories()
{
    // The repositories are created before the waits below, so their requests for the collections
    // come first. They need the StoreHelper that fill has put in the Locator.
    Locator::put<HostServiceLogic>();
    Locator::put<CommandServiceLogic>();
    Locator::put<NotesServiceLogic>();
    for (const auto &[name, kind] : std::vector<std::pair<const char *, ValueKind>>{
             {HostServiceLogic::collectionName, typeid(HostModel)},
             {CommandServiceLogic::commandCollectionName, typeid(CommandModel)},
             {NotesServiceLogic::collectionName, typeid(NoteModel)}}) {
        if (Status opened = awaitOpen(QString::fromLatin1(name), kind); !opened)
            return opened;
    }
    return {};
}

Status addRecords(int count)
{
    // Three adds for each index, so a count of 100 waits for 300 completions. The completions
    // refer to these locals, which is why the function may not return before the number reaches
    // zero, even after a failure.
    int pending = 3 * count;
    Status outcome;
    auto done = [&pending, &outcome](Status status) {
        --pending;
        // Keeps the first failure; later ones are still counted down but do not replace it.
        if (!status && outcome)
            outcome = status;
    };
    // All adds are issued without waiting for one another, unlike the chained puts of putAll, so
    // this rate and that one measure different things.
    for (int index = 0; index < count; ++index) {
        Locator::get<HostServiceLogic>().addHost(sampleHost(index), done);
        Locator::get<CommandServiceLogic>().addCommand(sampleCommand(index), done);
        Locator::get<NotesServiceLogic>().addNote(sampleNote(index), done);
    }
    while (pending > 0)
        QCoreApplication::processEvents();
    return outcome;
}

int fill(const QString &folder, int count)
{
    StoreEngine engine;
    DataProtection protection;
    if (Status opened = openStore(engine, folder, protection); !opened)
        return fail(opened.error());
    Locator::put<StoreHelper>(engine, folder, folder);
    Status filled = startRepositories();
    QElapsedTimer timer;
    timer.start();
    if (filled)
        filled = addRecords(count);
    // Read before the extra turns below so that they do not lower the rate.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // The backup checks the adds started read the settings; let them finish.
    for (int turn = 0; turn < 1000; ++turn)
        QCoreApplication::processEvents();
    // The repositories and the helper work on the engine, so they are released while it is still
    // open. A failed fill passes through here too and is reported after the store has been closed.
    Locator::reset();
    closeEngine(engine);
    if (!filled)
        return fail(filled.error());
    // The rate counts records, not rounds: a count of 100 in half a second prints 600.
    std::printf("fill: %.0f records/s\n", 3 * count / seconds);
    return 0;
}

int measure(const QString &folder)
{
    const QString dataFile = StoreEngine::joinPath(folder, collection + QStringLiteral(".kvs"));
    // Values left from an earlier run would spoil both figures and could upset the count in
    // timeLoad. A file that does not exist yet is no error.
    QFile::remove(dataFile);

    Result<double> puts = timePuts(folder);
    if (!puts)
        return fail(puts.error());
    std::printf("puts: %.0f puts/s\n", putCount / puts.value());
    Result<double> load = timeLoad(folder);
    if (!load)
        return fail(load.error());
    // The size is that of the whole data file, keys and framing included: 52,000,000 bytes in 0.2
    // s print as 260.
    std::printf("load: %.0f MB/s\n", double(QFileInfo(dataFile).size()) / 1e6 / load.value());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A command is recognised by its word together with the number of arguments, so the single
    // argument dump is taken as a data folder of that name.
    if (args.size() == 3 && args[1] == QLatin1String("dump"))
        return dump(args[2]);
    bool counted = false;
    if (args.size() == 4 && args[1] == QLatin1String("fill")) {
        const int count = args[3].toInt(&counted);
        // A count that is zero, negative or no number falls through to the usage text, since four
        // arguments do not match the check below either.
        if (counted && count > 0)
            return fill(args[2], count);
    }
    if (args.size() != 2)
        return fail(QStringLiteral("usage: store_bench DATA_FOLDER | store_bench dump DIR | store_bench fill DIR N"));
    return measure(args[1]);
}
