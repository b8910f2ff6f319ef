/*
 * Checks what opening a collection does with the files and folder it finds: repair, refusal,
 * naming, locking, permissions and requests that overlap. Many tests plant raw bytes built with
 * frame(), open an engine on them and compare the keys, the console lines and the bytes left on
 * disk. The damage is aimed at fixed places in a frame, which is a 4-byte little-endian length,
 * the key, the value and a 4-byte checksum.
 */
#include "support/console_capture.h"
#include "store_engine_fixture.h"
#include "store_engine_note.h"
#include "store_engine_note_adapter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <zlib.h>

using namespace store_engine_test;
using StoreEngineOpen = EngineFixture;

namespace {

// These must equal the engine's console lines exactly, because storeLines compares whole lines.
const QString restoring = QStringLiteral("Restoring compacted file.");
const QString recovering = QStringLiteral("Recovering corrupted box.");

// A frame changed after encoding whose checksum matches again: valid, but not decodable.
QByteArray resealed(QByteArray frame, int at, char byte)
{
    frame[at] = byte;
    // The checksum fills the last 4 bytes and covers everything before it, the length included.
    // For the 17-byte frame of "b" and "2" it is computed over 13 bytes.
    const qsizetype body = frame.size() - 4;
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(body)));
    qToLittleEndian(crc, frame.data() + body);
    return frame;
}

QStringList textKeys(const StoreBox &box)
{
    QStringList keys;
    for (const StoreKey &key : box.keys())
        keys << key.text();
    return keys;
}

QStringList storeLines(const ConsoleCapture &console)
{
    QStringList lines;
    for (const QString &line : console.lines()) {
        if (line == restoring || line == recovering)
            lines << line;
    }
    return lines;
}

} // namespace

TEST_F(StoreEngineOpen, RepairsOrRefusesTheFilesItFinds)
{
    const QByteArray a = frame("a", "1");
    const QByteArray b = frame("b", "2");
    QByteArray flipped = b;
    // Byte 8 starts the text length inside the value, after 4 bytes of frame length, 3 of key and
    // 1 of tag. The frame length stays right, so only the checksum gives the damage away.
    flipped[8] = char(flipped[8] ^ 0x10);
    const QByteArray note = frame("n", RecordPtr(std::make_shared<EngineNote>("x")));
    // Declares a length of 7, less than the 8 bytes that length and checksum take by themselves;
    // the zeros behind it keep the length within the file.
    const QByteArray tooShort = QByteArray::fromHex("07000000") + QByteArray(8, '\0');

    // An absent data or compaction value means that the file is not created. When error is set,
    // the opening must fail and keys, dataAfter and copy are not looked at.
    struct Case
    {
        const char *name;
        std::optional<QByteArray> data;
        std::optional<QByteArray> compaction;
        QStringList lines;
        QStringList keys;
        QByteArray dataAfter;
        bool copy; // the damaged file is kept beside
        QString error;
    };
    // A copy is expected where a frame is whole by its length but fails its checksum, even as the
    // last one. A tail that is merely cut short gets none: b.chopped(1) declares 17 bytes and has
    // 16, so it is dropped. The last two cases have matching checksums but unreadable content,
    // byte 4 being the key kind and byte 7 the value tag, and are refused instead of repaired.
    const std::vector<Case> cases = {
        {"no files yet", {}, {}, {}, {}, "", false, {}},
        {"data file with a leftover compaction file", a, b, {}, {"a"}, a, false, {}},
        {"compaction file alone", {}, a + b, {restoring}, {"a", "b"}, a + b, false, {}},
        {"stray bytes after the last frame", a + "\x01\x02\x03", {}, {recovering}, {"a"}, a, false, {}},
        {"length past the end of the file", a + b.chopped(1), {}, {recovering}, {"a"}, a, false, {}},
        {"length below 8", a + tooShort, {}, {recovering}, {"a"}, a, false, {}},
        {"checksum mismatch before valid frames", a + flipped + frame("c", "3"), {}, {recovering}, {"a", "c"},
         a + frame("c", "3"), true, {}},
        {"damaged first frame", flipped + a, {}, {recovering}, {"a"}, a, true, {}},
        {"damaged last frame, whole by its length", a + flipped, {}, {recovering}, {"a"}, a, true, {}},
        {"damaged only frame", flipped, {}, {recovering}, {}, "", true, {}},
        {"unknown key kind behind a valid checksum", a + resealed(b, 4, 2), {}, {}, {}, {}, false,
         "Unsupported key type"},
        {"record type without a serializer", a + resealed(note, 7, char(32 + 201)), {}, {}, {}, {}, false,
         "Cannot read, unknown typeId: 233"},
    };
    for (const Case &c : cases) {
        // The cases share one folder, so files and copies left by the previous case have to go
        // first, or they would count as this one's.
        SCOPED_TRACE(c.name);
        QFile::remove(path("box.kvs"));
        QFile::remove(path("box.kvsc"));
        for (const QString &copy : QDir(folder()).entryList({"box.kvs.damaged-*"}, QDir::Files))
            QFile::remove(path(copy));
        if (c.data)
            writeFile("box.kvs", *c.data);
        if (c.compaction)
            writeFile("box.kvsc", *c.compaction);
        auto engine = makeEngine();
        // Capturing starts just before the opening, whose messages are what the case checks.
        ConsoleCapture console;
        Result<StoreBox *> opened = open(*engine, "box");

        EXPECT_EQ(storeLines(console), c.lines);
        if (!c.error.isEmpty()) {
            ASSERT_FALSE(opened);
            EXPECT_TRUE(opened.error().contains(c.error)) << opened.error().toStdString();
            // A refused file must stay byte for byte as it was, since its frames may be readable
            // once a serializer is registered.
            EXPECT_EQ(bytes("box.kvs"), *c.data);
            continue;
        }
        ASSERT_TRUE(opened) << opened.error().toStdString();
        EXPECT_EQ(textKeys(*opened.value()), c.keys);
        // Checked apart from the bytes, because bytes() returns the same empty array for a missing
        // file and an empty one.
        EXPECT_TRUE(QFile::exists(path("box.kvs")));
        EXPECT_EQ(bytes("box.kvs"), c.dataAfter);
        EXPECT_FALSE(QFile::exists(path("box.kvsc")));
        const QStringList copies = QDir(folder()).entryList({"box.kvs.damaged-*"}, QDir::Files);
        EXPECT_EQ(copies.size(), c.copy ? 1 : 0);
        if (c.copy && !copies.isEmpty())
            EXPECT_EQ(bytes(copies[0]), *c.data);
        close(*engine);
    }
}

TEST_F(StoreEngineOpen, DamageBeforeValidFramesKeepsTheFileAndEveryIntactFrame)
{
    const QByteArray a = frame("a", "1");
    QByteArray b = frame("b", "2");
    // Byte 9 belongs to the text length, which turns from 1 into 257 while the frame length stays
    // 17.
    b[9] = char(b[9] ^ 0x01);
    QByteArray badLength = frame("x", "lost");
    // Raises the declared length from 20 to 32532, far past the end of the file, so the length
    // cannot lead to the next frame and the reader has to search for it.
    badLength[1] = '\x7f';
    const QByteArray c = frame("c", "3");
    const QByteArray d = frame("a", "4");
    // Intact are a, c and d. Since d stores "4" under the key of a, the first frame is no longer
    // live and the rewritten file holds just c and d. The torn last frame is lost.
    const QByteArray damaged = a + b + c + badLength + "\x05\x06" + d + frame("e", "5").chopped(2);
    writeFile("hosts.kvs", damaged);

    auto engine = makeEngine();
    QStringList announced;
    QObject::connect(&engine->repairs(), &StoreRepairs::repaired, [&] { announced << "repaired"; });
    StoreBox &opened = box(*engine, "Hosts");
    EXPECT_EQ(textKeys(opened), (QStringList{"a", "c"}));
    EXPECT_EQ(opened.get("a"), StoreValue("4"));
    EXPECT_EQ(bytes("hosts.kvs"), c + d) << "rewritten with the live frames only";
    EXPECT_EQ(announced.size(), 1);

    const QStringList copies = QDir(folder()).entryList({"hosts.kvs.damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression("^hosts\\.kvs\\.damaged-\\d{14}$").match(copies[0]).hasMatch()) << copies[0].toStdString();
    EXPECT_EQ(bytes(copies[0]), damaged);
    ASSERT_TRUE(engine->repairs().holdsBackups());
    const std::vector<StoreRepairs::Repair> unseen = engine->repairs().takeUnseen();
    ASSERT_EQ(unseen.size(), 1u);
    EXPECT_EQ(unseen[0].collection, "hosts");
    EXPECT_EQ(unseen[0].copyPath, path(copies[0]));
    EXPECT_FALSE(engine->repairs().holdsBackups()) << "shown once";
    // Writing after the repair, and reading it back through a second engine, shows that the
    // rewritten file takes further frames.
    ASSERT_TRUE(put(opened, "f", "6"));
    close(*engine);

    auto reopened = makeEngine();
    StoreBox &again = box(*reopened, "hosts");
    EXPECT_EQ(textKeys(again), (QStringList{"a", "c", "f"}));
    EXPECT_FALSE(reopened->repairs().holdsBackups()) << "nothing left to repair";
    EXPECT_EQ(QDir(folder()).entryList({"hosts.kvs.damaged-*"}, QDir::Files).size(), 1);
}

TEST_F(StoreEngineOpen, TornTailIsCutWithoutACopy)
{
    // The second frame declares 17 bytes and has 14, so it counts as an unfinished write and not
    // as damage worth keeping.
    writeFile("box.kvs", frame("a", "1") + frame("b", "2").chopped(3));
    auto engine = makeEngine();
    StoreBox &opened = box(*engine, "box");
    EXPECT_EQ(textKeys(opened), QStringList{"a"});
    EXPECT_FALSE(engine->repairs().holdsBackups());
    EXPECT_TRUE(QDir(folder()).entryList({"box.kvs.damaged-*"}, QDir::Files).isEmpty());
}

#ifdef Q_OS_LINUX
TEST_F(StoreEngineOpen, TheFolderAndItsFilesAreTheOwnersAlone)
{
    // One file exists beforehand with wider permissions and one is created by the engine, so both
    // tightening and creation are covered.
    writeFile("older.kvs", frame("a", "1"));
    QFile::setPermissions(path("older.kvs"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther);
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadOther | QFileDevice::ExeOther);
    auto engine = makeEngine();
    box(*engine, "older");
    box(*engine, "fresh");
    bool heldElsewhere = false;
    ASSERT_TRUE(engine->claimFolder(&heldElsewhere));

    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask drops the flags Qt reports for the current user and keeps those of owner, group and
    // others. A folder also needs the owner's execute bit to be entered.
    EXPECT_EQ(QFile::permissions(folder()) & (others | QFileDevice::ExeOwner | owner), owner | QFileDevice::ExeOwner);
    for (const QString &file : QDir(folder()).entryList(QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(QFile::permissions(path(file)) & (others | owner), owner);
    }
}
#endif

TEST_F(StoreEngineOpen, ASecondHolderOfTheFolderIsToldSo)
{
    auto first = makeEngine();
    bool heldElsewhere = true;
    ASSERT_TRUE(first->claimFolder(&heldElsewhere));
    auto second = makeEngine();
    // Both engines live in this process, so the claim must hold between engines and not only
    // between processes.
    EXPECT_FALSE(second->claimFolder(&heldElsewhere));
    EXPECT_TRUE(heldElsewhere);
    first.reset();
    EXPECT_TRUE(second->claimFolder(&heldElsewhere)) << "free again once the first ends";
}

TEST_F(StoreEngineOpen, FailedOpeningKeepsTheLockFileAndCanBeRetried)
{
    const QByteArray good = frame("a", "1");
    // Key kind 7 under a matching checksum makes the opening fail with an error; a bad checksum
    // would have been repaired.
    writeFile("box.kvs", resealed(good, 4, 7));
    auto engine = makeEngine();
    ASSERT_FALSE(open(*engine, "box"));
    EXPECT_FALSE(engine->isOpen("box"));
    EXPECT_TRUE(QFile::exists(path("box.lock")));

    writeFile("box.kvs", good);
    // The same engine tries again, so a failed opening must leave neither a remembered error nor a
    // held lock in the way.
    Result<StoreBox *> retried = open(*engine, "box");
    ASSERT_TRUE(retried) << retried.error().toStdString();
    EXPECT_EQ(retried.value()->get("a"), StoreValue("1"));
}

TEST_F(StoreEngineOpen, NamesIgnoreCaseAndFilesAreLowerCase)
{
    auto engine = makeEngine();
    StoreBox &first = box(*engine, "commandGroups");
    StoreBox &second = box(*engine, "COMMANDGROUPS");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.name(), "commandgroups");
    EXPECT_TRUE(engine->isOpen("CommandGroups"));
    EXPECT_EQ(QDir(folder()).entryList({"*.kvs"}), QStringList{"commandgroups.kvs"});
}

TEST_F(StoreEngineOpen, OpeningsStartedTogetherShareOneBoxOfOneKind)
{
    auto engine = makeEngine();
    std::vector<Result<StoreBox *>> results;
    auto collect = [&results](Result<StoreBox *> box) { results.push_back(std::move(box)); };
    engine->open("hosts", typeid(QString), collect);
    engine->open("Hosts", typeid(QString), collect);
    // Asks for another kind while the first request is still pending; it must be refused, not
    // handed the text box.
    engine->open("hosts", typeid(EngineNote), collect);
    EXPECT_TRUE(results.empty()) << "nothing opens inside the call";
    // Requests are answered in order, so when this fourth one is answered the three before it have
    // been too. Its own result is ignored.
    waitFor<Status>([&](auto done) { engine->open("hosts", typeid(QString), [done](auto) { done({}); }); });

    ASSERT_EQ(results.size(), 3u);
    ASSERT_TRUE(results[0] && results[1]);
    EXPECT_EQ(results[0].value(), results[1].value());
    ASSERT_FALSE(results[2]);
    EXPECT_TRUE(results[2].error().contains("hosts"));
    EXPECT_TRUE(engine->opened("hosts", typeid(QString)));
    EXPECT_FALSE(engine->opened("hosts", typeid(EngineNote)));
    EXPECT_FALSE(engine->opened("groups", typeid(QString)));
}

TEST_F(StoreEngineOpen, SerializersRegisteredAfterTheRequestStillRead)
{
    {
        auto writer = makeEngine();
        ASSERT_TRUE(put(box(*writer, "notes"), "n", RecordPtr(std::make_shared<EngineNote>("text"))));
        close(*writer);
    }
    auto engine = makeEngine(nullptr, false);
    std::optional<Result<StoreBox *>> opened;
    engine->open("notes", typeid(EngineNote), [&opened](Result<StoreBox *> box) { opened = std::move(box); });
    // The first request is still waiting for the event loop, so the adapter arrives before any
    // frame is decoded. The second request below runs the loop until both are answered.
    engine->registry().registerAdapter(EngineNoteAdapter::typeId, std::make_unique<EngineNoteAdapter>());
    waitFor<Result<StoreBox *>>([&](auto done) { engine->open("notes", typeid(EngineNote), done); });

    ASSERT_TRUE(opened && *opened) << (opened ? opened->error().toStdString() : "");
    auto note = opened->value()->get("n").record<EngineNote>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "text");
}

TEST_F(StoreEngineOpen, FolderIsNeededCreatedAndTakenWithoutItsTrailingSeparator)
{
    StoreEngine bare;
    Result<StoreBox *> refused = open(bare, "box");
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().isEmpty());

    // The backslash is tried on every platform and must be dropped like the slash, or the folder
    // would get another name.
    for (const QString &suffix : {QString(), QStringLiteral("/"), QStringLiteral("\\")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString deep = folder() + QStringLiteral("/deep/er");
        StoreEngine engine;
        engine.init(deep + suffix);
        ASSERT_TRUE(open(engine, "box"));
        EXPECT_TRUE(QFile::exists(deep + QStringLiteral("/box.kvs")));
        close(engine);
        // Removed so that the next suffix again starts without the folder and the engine has to
        // create it.
        QDir(folder() + QStringLiteral("/deep")).removeRecursively();
    }
}

TEST_F(StoreEngineOpen, ClosedEngineLeavesItsFolderToTheNext)
{
    auto first = makeEngine();
    ASSERT_TRUE(put(box(*first, "box"), "a", "1"));
    close(*first);
    // The lock file outlives the closing, so its presence alone does not mean that the collection
    // is held. The first engine still exists when the second one opens the box.
    EXPECT_TRUE(QFile::exists(path("box.lock")));

    auto second = makeEngine();
    EXPECT_EQ(box(*second, "box").get("a"), StoreValue("1"));
}
