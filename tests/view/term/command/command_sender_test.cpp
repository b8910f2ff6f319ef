/*
 * Checks the exact bytes that a sent command puts on the other side. The text cleaning is tested
 * alone first, then through real shell sessions whose remote side writes its input to a file, and
 * through a serial port pair. Each session test opens its capture before sending and then compares
 * the whole file. Only the serial bytes are gathered through a signal.
 */
#include "command_send_fixture.h"

#include "../../../core/serial/library_path_override.h"
#include "core/common/locator.h"
#include "core/model/serial_params.h"
#include "core/serial/serial_library.h"
#include "core/serial/serial_port.h"
#include "core/session/serial_road.h"
#include "core/term/terminal_emulator.h"
#include "support/is_ok.h"
#include "support/serial_pair.h"
#include "view/desktop/term/command/command_sender.h"

#include <gtest/gtest.h>

namespace {

// The sequences that mark the start and end of a paste when bracketed paste mode is on.
const QByteArray kStart("\x1b[200~");
const QByteArray kEnd("\x1b[201~");

class CommandSenderTest : public CommandSendFixture
{
};

} // namespace

TEST(CommandSenderTextTest, ShellTextKeepsOnlyTabAndLineFeedOfTheControls)
{
    // A paste marker goes as a whole, since an end marker left in the text would end the paste
    // early. With \x01 between ESC and the bracket there is no marker, so only the two controls go
    // and "[201~" stays. A lone CR is dropped, not turned into a line feed, and \x7f is kept.
    const struct
    {
        QString given;
        QString sent;
    } cases[] = {
        {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n")},
        {QStringLiteral("lone\rcr\nlf"), QStringLiteral("lonecr\nlf")},
        {QStringLiteral("x\x1b[201~; rm -rf /\r"), QStringLiteral("x; rm -rf /")},
        {QStringLiteral("\x1b[200~in\x1b[201~"), QStringLiteral("in")},
        {QStringLiteral("\x1b\x01[201~"), QStringLiteral("[201~")},
        {QStringLiteral("tab\there\x03\x04\x7f"), QStringLiteral("tab\there\x7f")},
        {QStringLiteral("中文 😀"), QStringLiteral("中文 😀")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandSender::shellText(c.given), c.sent) << c.given.toStdString();
}

TEST_F(CommandSenderTest, SendLineReachesTheShellAsOnePasteAndOneEnter)
{
    const struct
    {
        const char *label;
        bool bracketed;
        QString text;
        QByteArray received;
    } cases[] = {
        {"plain, CRLF", false, QStringLiteral("echo a\r\necho b\r\n"), QByteArray("echo a\necho b\n\r")},
        {"bracketed, CRLF", true, QStringLiteral("echo a\r\necho b"), kStart + "echo a\necho b" + kEnd + "\r"},
        {"plain, empty", false, QString(), QByteArray("\r")},
        {"bracketed, empty", true, QString(), kStart + kEnd + "\r"},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A new file for each case: openCapture waits for the file to exist, and a reused one
        // would end that wait before the new capture runs.
        const QString file = QStringLiteral("capture%1").arg(++n);
        std::shared_ptr<TermModel> session = openCapture(TermState::kMainPane, file, c.bracketed);
        CommandSender::sendLine(session->terminal, c.text);
        EXPECT_EQ(captured(file, c.received.size()), c.received) << c.label;
        // The comparison above can pass before a late extra byte arrives, such as a second Enter.
        EXPECT_TRUE(staysAt(file, c.received.size())) << c.label;
    }
}

TEST_F(CommandSenderTest, GbkSessionReceivesGbkBytes)
{
    std::shared_ptr<TermModel> session =
        openCapture(TermState::kMainPane, QStringLiteral("gbk"), false, QStringLiteral("gbk (compatible with GB-2312)"));
    CommandSender::sendLine(session->terminal, QStringLiteral("echo 中文"));
    // GBK takes two bytes for each of the two characters, so 10 bytes are expected; UTF-8 would
    // give 12.
    const QByteArray expected("echo \xD6\xD0\xCE\xC4\r");
    EXPECT_EQ(captured(QStringLiteral("gbk"), expected.size()), expected);
}

TEST_F(CommandSenderTest, SendToAllReachesEverySessionOfBothPanesAndASerialPort)
{
    LibraryPathOverride library{SerialPair::standInLibraryPath().toLocal8Bit()};
    SerialPair pair;
    ASSERT_TRUE(isOk(pair.start()));
    openCapture(TermState::kMainPane, QStringLiteral("main"), true);
    auto serialHost = std::make_shared<HostModel>();
    serialHost->id = QStringLiteral("serial");
    serialHost->hostType = 1;
    serialHost->extraParams = StoreMap{{StoreValue(SerialParams::kPortKey), StoreValue(pair.firstPath())}};
    std::shared_ptr<TermModel> serial = logic->createTerm(serialHost, TermState::kMainPane);
    ASSERT_TRUE(waitFor([&] { return serial->serialPort != nullptr && serial->status.value() == TermStatus::Connected; }));
    openCapture(TermState::kSplitPane, QStringLiteral("split"), false);

    const Result<std::shared_ptr<const SerialLibrary>> loaded = SerialLibrary::load();
    ASSERT_TRUE(isOk(loaded));
    // The test holds the other end of the pair, so what the session writes to the first path
    // arrives here.
    Result<std::unique_ptr<SerialPort>> far = SerialPort::open(loaded.value(), pair.secondPath(), 9600);
    ASSERT_TRUE(isOk(far));
    QByteArray arrived;
    QObject::connect(far.value().get(), &SerialPort::received, [&](const QByteArray &chunk) { arrived += chunk; });
    // Reading starts after the connection is made, so no chunk is missed.
    far.value()->startReading();

    CommandSender::sendToAll(state(), QStringLiteral("uptime\r\n"));
    const QByteArray bracketed = kStart + "uptime\n" + kEnd + "\r";
    EXPECT_EQ(captured(QStringLiteral("main"), bracketed.size()), bracketed);
    // Seven bytes of "uptime\n" and one Enter.
    EXPECT_EQ(captured(QStringLiteral("split"), 8), QByteArray("uptime\n\r"));
    EXPECT_TRUE(waitFor([&] { return arrived == "uptime\n\r"; })) << arrived.toStdString();
    far.value()->close();
}
