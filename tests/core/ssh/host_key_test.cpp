/*
 * Checks how a connection treats the server's host key when it is new, refused or changed, and
 * what then stands in the known_hosts file. Each connect() opens a fresh connection, the answer to
 * a key question comes from context.acceptHostKeys, and the questions gather in
 * context.hostKeyQuestions over the whole test. The tests therefore count questions and read the
 * file after connecting to see what was remembered.
 */
#include "ssh_test_context.h"

#include "support/command_runner.h"
#include "core/ssh/host_key_check.h"
#include "support/is_ok.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class HostKeyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(isOk(sshd.start())); }

    // An empty result means success, so EXPECT_FALSE(connect()) says the connection opened. The
    // client is destroyed on return, and each call presents the key anew.
    std::optional<SshFailure> connect()
    {
        std::unique_ptr<SshConnection> client = context.connection();
        return SshTestContext::open(*client, SshTestContext::hopTo(sshd));
    }

    // What OpenSSH's own tool finds in the known_hosts file for the fixture's address and port.
    Result<QByteArray> knownEntry() const
    {
        const QString name = QStringLiteral("[%1]:%2").arg(SshdFixture::host()).arg(sshd.port());
        return CommandRunner::run(QStringLiteral("/usr/bin/ssh-keygen"),
                                  {QStringLiteral("-F"), name, QStringLiteral("-f"), context.knownHostsPath()});
    }

    SshTestContext context;
    SshdFixture sshd;
};

TEST_F(HostKeyTest, FirstContactAsksOnceAndIsRemembered)
{
    EXPECT_FALSE(connect());
    ASSERT_EQ(context.hostKeyQuestions.size(), 1);
    EXPECT_EQ(context.hostKeyQuestions.first().fingerprint, sshd.hostKeyFingerprint());
    EXPECT_EQ(context.hostKeyQuestions.first().port, sshd.port());
    EXPECT_TRUE(isOk(knownEntry()));

    EXPECT_FALSE(connect());
    // Still one question: the second connection found the key in the file.
    EXPECT_EQ(context.hostKeyQuestions.size(), 1);
}

TEST_F(HostKeyTest, RefusedKeyFailsAndIsNotRemembered)
{
    context.acceptHostKeys = false;
    const std::optional<SshFailure> failure = connect();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SshFailure::Kind::HostKey);
    EXPECT_TRUE(failure->terminalText().startsWith(QStringLiteral("Connection Failed: ")));
    EXPECT_FALSE(knownEntry().ok());
}

TEST_F(HostKeyTest, ChangedKeyAsksWithBothFingerprintsAndOnlyReplacesWhenAccepted)
{
    ASSERT_FALSE(connect());
    const QString oldFingerprint = sshd.hostKeyFingerprint();
    // Kept to prove later that a refusal leaves the entry byte for byte as it was.
    const QByteArray oldEntry = knownEntry().value();
    ASSERT_TRUE(isOk(sshd.restartWithNewHostKey()));
    ASSERT_NE(sshd.hostKeyFingerprint(), oldFingerprint);

    context.acceptHostKeys = false;
    const std::optional<SshFailure> failure = connect();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SshFailure::Kind::HostKey);
    // One question from the first contact and one from the changed key.
    ASSERT_EQ(context.hostKeyQuestions.size(), 2);
    const HostKeyQuestion question = context.hostKeyQuestions.last();
    EXPECT_EQ(question.previousFingerprints, QStringList{oldFingerprint});
    EXPECT_EQ(question.fingerprint, sshd.hostKeyFingerprint());
    EXPECT_EQ(question.knownHostsFile, context.knownHostsPath());
    EXPECT_EQ(failure->reason(), HostKeyCheck::changedKeyRefusal(question));
    for (const QString &part : {oldFingerprint, sshd.hostKeyFingerprint(), context.knownHostsPath()})
        EXPECT_TRUE(failure->terminalText().contains(part)) << failure->terminalText().toStdString();
    EXPECT_EQ(knownEntry().value(), oldEntry);

    context.acceptHostKeys = true;
    EXPECT_FALSE(connect());
    // Only the new key is left: the old one would be trusted again otherwise.
    const QString known = SshTestContext::readFile(context.knownHostsPath());
    EXPECT_EQ(known.count(u'\n'), 1) << known.toStdString();
    EXPECT_NE(knownEntry().value(), oldEntry);
    EXPECT_FALSE(connect());
    // First contact, refused change and accepted change make three; the fourth connection asks
    // nothing.
    EXPECT_EQ(context.hostKeyQuestions.size(), 3);
}

TEST_F(HostKeyTest, ReplacingAKeyKeepsTheOtherServersKeys)
{
    const QByteArray other = "[other.example]:2200 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhscHR4f\n";
    ASSERT_FALSE(connect());
    {
        QFile file(context.knownHostsPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("# a note\n" + other);
    }
    ASSERT_TRUE(isOk(sshd.restartWithNewHostKey()));
    EXPECT_FALSE(connect());
    const QString known = SshTestContext::readFile(context.knownHostsPath());
    EXPECT_TRUE(known.contains(QString::fromUtf8(other))) << known.toStdString();
    EXPECT_TRUE(known.contains(QStringLiteral("# a note")));
    // One match means the old key was replaced and not joined by the new one. The space after the
    // port keeps a port such as 220 from matching the other server's 2200.
    EXPECT_EQ(known.count(QStringLiteral("]:%1 ").arg(sshd.port())), 1) << known.toStdString();
}

} // namespace
