#include "library_path_override.h"
#include "core/serial/serial_port.h"
#include "core/serial/serial_texts.h"
#include "core/serial/terminal_device_calls.h"
#include "core/session/utf8_stream_decoder.h"
#include "support/is_ok.h"
#include "support/serial_pair.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so the full time
// is spent only when a test fails.
constexpr int kArrivalTimeoutMs = 10000;

// What one port hands to the event loop, in order.
struct Inbox
{
    QList<QByteArray> chunks;
    QStringList failures;
    int ends = 0;

    explicit Inbox(SerialPort &port)
    {
        // The lambdas hold a pointer to this Inbox, so it must not be copied or moved once it is
        // connected.
        QObject::connect(&port, &SerialPort::received, &port, [this](const QByteArray &chunk) { chunks << chunk; });
        QObject::connect(&port, &SerialPort::readFailed, &port, [this](const QString &error) { failures << error; });
        QObject::connect(&port, &SerialPort::ended, &port, [this] { ++ends; });
    }
    QByteArray bytes() const { return chunks.join(); }
    // Counts bytes over all chunks, since reads need not match writes one to one. It is satisfied
    // by size bytes or more, so callers compare bytes() afterwards to catch extra ones.
    bool waitForBytes(qsizetype size) const
    {
        return QTest::qWaitFor([&] { return bytes().size() >= size; }, kArrivalTimeoutMs);
    }
};

// Both ends of a socat pty pair, opened as serial ports through the stand-in library.
class SerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isOk(m_pair.start()));
        const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
        ASSERT_TRUE(isOk(library));
        m_library = library.value();
    }

    // Gives null after recording a failure, because gtest's ASSERT macros work only in functions
    // that return void. Callers must check the pointer before using it.
    std::unique_ptr<SerialPort> openPort(const QString &path)
    {
        Result<std::unique_ptr<SerialPort>> port = SerialPort::open(m_library, path, SerialPort::kDefaultBaudRate);
        EXPECT_TRUE(isOk(port));
        return port ? std::move(port).value() : nullptr;
    }

    // Declared first so that it is destroyed last: the variable goes back only after the library
    // and the pair have been released.
    LibraryPathOverride m_path{SerialPair::standInLibraryPath().toLocal8Bit()};
    SerialPair m_pair;
    std::shared_ptr<const SerialLibrary> m_library;
};

} // namespace

TEST_F(SerialPortTest, TextTravelsBothWays)
{
    std::unique_ptr<SerialPort> first = openPort(m_pair.firstPath());
    std::unique_ptr<SerialPort> second = openPort(m_pair.secondPath());
    ASSERT_TRUE(first && second);
    Inbox firstInbox(*first);
    Inbox secondInbox(*second);
    first->startReading();
    second->startReading();

    // Each Chinese character takes three bytes in UTF-8, so the wait is for 10 bytes, not for 6
    // characters.
    const QByteArray hello = QStringLiteral("ls 中文\r").toUtf8();
    ASSERT_TRUE(isOk(first->write(hello)));
    ASSERT_TRUE(secondInbox.waitForBytes(hello.size()));
    EXPECT_EQ(secondInbox.bytes(), hello);

    const QByteArray answer = "\033[1mok\033[0m\r\n";
    ASSERT_TRUE(isOk(second->write(answer)));
    ASSERT_TRUE(firstInbox.waitForBytes(answer.size()));
    EXPECT_EQ(firstInbox.bytes(), answer);
    EXPECT_TRUE(firstInbox.failures.isEmpty());
}

TEST_F(SerialPortTest, ACharacterSplitBetweenReadsDecodesWhole)
{
    std::unique_ptr<SerialPort> first = openPort(m_pair.firstPath());
    std::unique_ptr<SerialPort> second = openPort(m_pair.secondPath());
    ASSERT_TRUE(first && second);
    Inbox inbox(*first);
    first->startReading();

    // The character is E4 B8 AD in UTF-8. AD is sent only after E4 B8 has arrived, which forces
    // the split between two reads.
    const QByteArray han = QStringLiteral("中").toUtf8();
    ASSERT_TRUE(isOk(second->write(han.left(2))));
    ASSERT_TRUE(inbox.waitForBytes(2));
    ASSERT_TRUE(isOk(second->write(han.mid(2))));
    ASSERT_TRUE(inbox.waitForBytes(3));
    ASSERT_GE(inbox.chunks.size(), 2);

    // One decoder takes all the chunks, as it has to hold E4 B8 until AD completes the character.
    Utf8StreamDecoder decoder;
    QString text;
    for (const QByteArray &chunk : inbox.chunks)
        text += decoder.decode(chunk);
    EXPECT_EQ(text, u"中"_qs);
}

TEST_F(SerialPortTest, WritesLargerThanTheLineTakesArriveWholeAndInOrder)
{
    std::unique_ptr<SerialPort> first = openPort(m_pair.firstPath());
    std::unique_ptr<SerialPort> second = openPort(m_pair.secondPath());
    ASSERT_TRUE(first && second);
    Inbox inbox(*second);
    second->startReading();

    // Far more than a pty's buffer, so most of it waits in the queue.
    QByteArray payload;
    // Numbered lines make a lost, repeated or swapped stretch show up in the comparison, which a
    // run of one repeated byte could hide.
    for (int line = 0; payload.size() < 512 * 1024; ++line)
        payload += QByteArray::number(line) + '\n';
    // The cut at byte 1000 falls inside the line "277", and nothing waits between the two writes,
    // so the second must line up behind whatever is left of the first.
    ASSERT_TRUE(isOk(first->write(payload.left(1000))));
    ASSERT_TRUE(isOk(first->write(payload.mid(1000))));
    ASSERT_TRUE(inbox.waitForBytes(payload.size()));
    EXPECT_EQ(inbox.bytes(), payload);
}

TEST_F(SerialPortTest, PortsThatCannotBeOpenedSayWhy)
{
    // Stays open through the loop: the second case opens the same path again and expects the text
    // for code 5 because this port still holds it.
    std::unique_ptr<SerialPort> held = openPort(m_pair.firstPath());
    ASSERT_TRUE(held);
    const QString missing = m_pair.firstPath() + QStringLiteral("-gone");
    const std::vector<std::pair<QString, QString>> cases = {
        {missing, SerialTexts::openFailed(2, missing)},
        {m_pair.firstPath(), SerialTexts::openFailed(5, m_pair.firstPath())},
    };
    for (const auto &[path, expected] : cases) {
        const Result<std::unique_ptr<SerialPort>> port = SerialPort::open(m_library, path, 9600);
        ASSERT_FALSE(port.ok()) << path.toStdString();
        EXPECT_EQ(port.error(), expected);
    }
}

TEST_F(SerialPortTest, AHungUpLineEndsTheReader)
{
    std::unique_ptr<SerialPort> first = openPort(m_pair.firstPath());
    ASSERT_TRUE(first);
    Inbox inbox(*first);
    first->startReading();
    m_pair.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox.ends > 0; }, kArrivalTimeoutMs));
    EXPECT_EQ(inbox.ends, 1);
    // A hang-up may or may not be reported as a read error before the end, so none or one passes,
    // but a repeated report does not.
    EXPECT_LE(inbox.failures.size(), 1);
}

TEST_F(SerialPortTest, ClosingStopsTheReaderWithoutAnEnd)
{
    std::unique_ptr<SerialPort> first = openPort(m_pair.firstPath());
    std::unique_ptr<SerialPort> second = openPort(m_pair.secondPath());
    ASSERT_TRUE(first && second);
    Inbox inbox(*first);
    first->startReading();
    ASSERT_TRUE(isOk(second->write("before")));
    ASSERT_TRUE(inbox.waitForBytes(6));

    // Not waited for: these bytes may already be on their way when close() runs, and must still
    // not reach the inbox.
    ASSERT_TRUE(isOk(second->write("after")));
    first->close();
    m_pair.stop();
    // Keeps the event loop running after the pair has stopped, so that a late chunk or end would
    // be delivered and counted before the checks below.
    QTest::qWait(2 * SerialReader::kWaitMs);
    EXPECT_EQ(inbox.bytes(), QByteArray("before"));
    EXPECT_EQ(inbox.ends, 0);
    EXPECT_FALSE(first->write("x").ok());
}

TEST_F(SerialPortTest, ADeviceTheLibraryDoesNotKnowIsOpenedByTheSystemsOwnCalls)
{
    // A library that knows no device at all, as libserialport knows no pseudo-terminal.
    std::shared_ptr<const SerialLibrary> direct = terminalDeviceCalls();
    ASSERT_NE(direct, nullptr);
    SerialLibrary::Api api = direct->api();
    // Only the lookup is replaced and the other calls still work, so a successful open below shows
    // that the refusal itself was got round.
    api.getPortByName = [](const char *, SerialLibrary::Port **) { return SerialLibrary::kErrorArg; };
    const std::shared_ptr<const SerialLibrary> refusing = SerialLibrary::fromCalls(api);

    Result<std::unique_ptr<SerialPort>> opened = SerialPort::open(refusing, m_pair.firstPath(), 115200);
    ASSERT_TRUE(isOk(opened));
    std::unique_ptr<SerialPort> first = std::move(opened).value();
    std::unique_ptr<SerialPort> second = openPort(m_pair.secondPath());
    ASSERT_TRUE(second);
    Inbox firstInbox(*first);
    Inbox secondInbox(*second);
    first->startReading();
    second->startReading();

    const QByteArray typed = QStringLiteral("echo 串口\r").toUtf8();
    ASSERT_TRUE(isOk(first->write(typed)));
    ASSERT_TRUE(secondInbox.waitForBytes(typed.size()));
    EXPECT_EQ(secondInbox.bytes(), typed);
    ASSERT_TRUE(isOk(second->write("ok\r\n")));
    ASSERT_TRUE(firstInbox.waitForBytes(4));
    EXPECT_EQ(firstInbox.bytes(), QByteArray("ok\r\n"));

    // A name that is no device stays refused, in the user's language.
    const QString file = QCoreApplication::applicationFilePath();
    // The running test program surely exists, so this refusal cannot come from a missing file.
    const Result<std::unique_ptr<SerialPort>> notADevice = SerialPort::open(refusing, file, 115200);
    ASSERT_FALSE(notADevice.ok());
    EXPECT_TRUE(notADevice.error().contains(QStringLiteral("没有名为"))) << notADevice.error().toStdString();

    second.reset();
    m_pair.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstInbox.ends > 0; }, kArrivalTimeoutMs));
}
