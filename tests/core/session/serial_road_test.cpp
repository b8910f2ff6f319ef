/*
 * Runs serial sessions over a pair of connected ports. The session opens the first end as a user's
 * host record would have it, while the test opens the second end itself through SerialPort and
 * plays the device. Text is checked in the terminal, in the recording and as raw bytes at the far
 * end, and the session's printed lines tell how connecting went. The pair must be started before
 * either end is opened.
 */
#include "capturing_recorder.h"
#include "session_fixture.h"

#include "../serial/library_path_override.h"
#include "core/model/serial_params.h"
#include "core/serial/serial_library.h"
#include "core/serial/serial_port.h"
#include "core/serial/serial_texts.h"
#include "core/session/serial_road.h"
#include "support/is_ok.h"
#include "support/serial_pair.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The system's code for a file that is not there, which the port's open reports.
constexpr int kFileNotFound = 2;

class SerialRoadTest : public SessionFixture
{
protected:
    // Builds the record in memory only. Host type 1 is what sends the session down the serial
    // road; no address or login is needed.
    static std::shared_ptr<HostModel> serialHost(const StoreMap &params)
    {
        auto host = std::make_shared<HostModel>();
        host->id = QStringLiteral("serial");
        host->hostType = 1;
        host->extraParams = params;
        return host;
    }

    // Names the port and nothing else, so the session falls back to the default baud rate.
    static StoreMap portParams(const QString &name)
    {
        return {{StoreValue(SerialParams::kPortKey), StoreValue(name)}};
    }

    // In place before the test body and until after it, so the session's port and the tests' own
    // SerialLibrary::load() both run under the same override.
    LibraryPathOverride m_path{SerialPair::standInLibraryPath().toLocal8Bit()};
    SerialPair pair;
};

TEST_F(SerialRoadTest, PortCarriesTextBothWaysUntilTheLineHangsUp)
{
    ASSERT_TRUE(isOk(pair.start()));
    StoreMap params = portParams(pair.firstPath());
    // The rate is stored as a 64-bit integer, and the printed line below has to show it.
    params.push_back({StoreValue(SerialParams::kBaudRateKey), StoreValue(qint64(115200))});
    TermModel &model = openSession(serialHost(params));
    model.reConnect(*this);
    ASSERT_TRUE(waitFor([&] { return !printed().isEmpty(); }));
    EXPECT_EQ(printed(), QStringList{SerialTexts::connected(pair.firstPath(), 115200)});
    EXPECT_EQ(model.status.value(), TermStatus::Connected);
    EXPECT_EQ(model.sshClient, nullptr);

    const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
    ASSERT_TRUE(isOk(library));
    Result<std::unique_ptr<SerialPort>> far = SerialPort::open(library.value(), pair.secondPath(), 115200);
    ASSERT_TRUE(isOk(far));
    QByteArray arrived;
    // Connected before startReading(), so that no chunk can arrive unheard. Chunks are appended
    // because one write may arrive in several reads.
    QObject::connect(far.value().get(), &SerialPort::received, [&](const QByteArray &chunk) { arrived += chunk; });
    far.value()->startReading();

    // The é takes two bytes in UTF-8, so comparing bytes shows which encoding went out.
    model.terminal.textInput(QStringLiteral("héllo"));
    EXPECT_TRUE(waitFor([&] { return arrived == QStringLiteral("héllo").toUtf8(); })) << arrived.toStdString();
    ASSERT_TRUE(isOk(far.value()->write(QStringLiteral("wörld\r\n").toUtf8())));
    EXPECT_TRUE(waitFor([&] { return model.terminal.bufferText().contains(QStringLiteral("wörld")); }));
    // Nothing of a serial session reaches the output stream.
    EXPECT_TRUE(events.isEmpty());

    // The test gives up its own end first; stopping the pair is then what the session sees as the
    // line hanging up.
    far.value()->close();
    pair.stop();
    EXPECT_TRUE(waitFor([&] { return model.status.value() == TermStatus::Disconnected; }));
    EXPECT_EQ(printed().last(), SerialTexts::disconnected());
    // The port stays with the record until the session closes it.
    EXPECT_NE(model.serialPort, nullptr);
    // Losing the line only changes the status; it is close() that lets go of the port.
    model.close();
    EXPECT_EQ(model.serialPort, nullptr);
}

// The far end writes a CJK character in two pieces with a pause between, so the port reads it in two chunks.
TEST_F(SerialRoadTest, CharacterSplitAcrossReadsArrivesWholeInTheTerminalAndTheRecording)
{
    ASSERT_TRUE(isOk(pair.start()));
    TermModel &model = openSession(serialHost(portParams(pair.firstPath())));
    model.reConnect(*this);
    ASSERT_TRUE(waitFor([&] { return model.serialPort != nullptr; }));
    // Attached before the far end writes anything, or the recording would lack the start.
    const std::shared_ptr<CapturingRecorder> recorder = CapturingRecorder::recordInto(model);
    const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
    ASSERT_TRUE(isOk(library));
    Result<std::unique_ptr<SerialPort>> far = SerialPort::open(library.value(), pair.secondPath(), SerialPort::kDefaultBaudRate);
    ASSERT_TRUE(isOk(far));

    // Three bytes in UTF-8: the first two go out after the A, and the last one comes with the Z.
    const QByteArray character = QStringLiteral("中").toUtf8();
    ASSERT_TRUE(isOk(far.value()->write("A" + character.first(2))));
    // qWait keeps the event loop running, so the session can read the first piece by itself. A
    // blocking sleep would let both pieces pile up and arrive as one.
    QTest::qWait(300);
    ASSERT_TRUE(isOk(far.value()->write(character.sliced(2) + "Z\r\n")));
    EXPECT_TRUE(waitFor([&] { return model.terminal.bufferText().contains(QStringLiteral("A中Z")); }));
    // An exact comparison, so a replacement character or a piece recorded twice would fail it.
    EXPECT_EQ(recorder->recorded, QStringLiteral("A中Z\r\n"));
    EXPECT_TRUE(events.isEmpty());
    far.value()->close();
}

// People name a port by a link to it: a stable /dev/serial/by-id link, or one that socat made for a
// pseudo-terminal in their own folder; the library only knows the device's own name.
TEST_F(SerialRoadTest, APortIsFoundByALinkToItsDevice)
{
    ASSERT_TRUE(isOk(pair.start()));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFile::link(pair.firstPath(), home.filePath(QStringLiteral("ttyA"))));
    const QByteArray savedHome = qgetenv("HOME");
    // The second name below begins with ~, which has to lead to the folder holding the link.
    qputenv("HOME", home.path().toLocal8Bit());
    // Runs on every way out of the test, including a failed ASSERT, so later tests don't inherit
    // the temporary home.
    const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });
    const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
    ASSERT_TRUE(isOk(library));
    Result<std::unique_ptr<SerialPort>> far = SerialPort::open(library.value(), pair.secondPath(), SerialPort::kDefaultBaudRate);
    ASSERT_TRUE(isOk(far));

    for (const QString &name : {home.filePath(QStringLiteral("ttyA")), QStringLiteral("~/ttyA")}) {
        SCOPED_TRACE(name.toStdString());
        TermModel &model = openSession(serialHost(portParams(name)));
        model.reConnect(*this);
        ASSERT_TRUE(waitFor([&] { return !printed().isEmpty(); }));
        // The message shows the name as the user gave it, not the device that the link leads to.
        EXPECT_EQ(printed(), QStringList{SerialTexts::connected(name, SerialPort::kDefaultBaudRate)});
        // The name itself is the payload, so each round looks for its own text.
        ASSERT_TRUE(isOk(far.value()->write(name.toUtf8() + "\r\n")));
        EXPECT_TRUE(waitFor([&] { return model.terminal.bufferText().contains(name); }));
        // Both names lead to the same device, so the session lets go of it before the next round
        // opens it again.
        model.close();
    }
    far.value()->close();
}

TEST_F(SerialRoadTest, PortThatCannotOpenFailsTheSession)
{
    struct Case
    {
        const char *label;
        std::optional<StoreMap> params;
        QString printed;
    };
    // Missing parameters and an empty name end in the same message. An absolute path gets as far
    // as opening the port and reports the system's code 2, while a bare name that matches no
    // device is refused earlier, during setup.
    const QList<Case> cases{
        {"no params", std::nullopt, SerialTexts::emptyPortName()},
        {"empty name", portParams(QString()), SerialTexts::emptyPortName()},
        {"no such port", portParams(QStringLiteral("/dev/ovrant-absent")),
         SerialTexts::openFailed(kFileNotFound, QStringLiteral("/dev/ovrant-absent"))},
        {"a name that is no device", portParams(QStringLiteral("ovrant-absent")),
         SerialTexts::setupFailed(QStringLiteral("系统中没有名为 ovrant-absent 的串口"))},
    };
    for (const Case &failing : cases) {
        SCOPED_TRACE(failing.label);
        auto host = serialHost({});
        // Set afterwards because serialHost() takes a map and so cannot express a record with no
        // parameters at all.
        host->extraParams = failing.params;
        TermModel &model = openSession(host);
        model.reConnect(*this);
        ASSERT_TRUE(waitFor([&] { return !printed().isEmpty(); }));
        // The whole list is compared: a failed attempt prints its reason once and no connected
        // line.
        EXPECT_EQ(printed(), QStringList{failing.printed});
        EXPECT_EQ(model.status.value(), TermStatus::Disconnected);
    }
}

} // namespace
