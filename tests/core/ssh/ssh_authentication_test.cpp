#include "ssh_test_context.h"

#include "support/command_runner.h"
#include "support/is_ok.h"
#include "support/test_account.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kKeygen = QStringLiteral("/usr/bin/ssh-keygen");
const QString kPassphrase = QStringLiteral("correct horse");

class SshAuthenticationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(isOk(sshd.start())); }

    // A fresh key of the given kind, authorized for the current user on the fixture's sshd.
    Result<QString> authorizedKey(const QStringList &keygenArguments)
    {
        const QString path = m_keys.filePath(QStringLiteral("key%1").arg(++m_count));
        const Result<QByteArray> made = CommandRunner::run(kKeygen, keygenArguments + QStringList{QStringLiteral("-q"), QStringLiteral("-f"), path});
        if (!made)
            return Result<QString>::failure(made.error());
        if (Status authorized = sshd.authorizeKey(SshTestContext::loginUser(), SshTestContext::readFile(path + ".pub").toUtf8()); !authorized)
            return Result<QString>::failure(authorized.error());
        return SshTestContext::readFile(path);
    }

    std::optional<SshFailure> login(const SshHop &hop)
    {
        std::unique_ptr<SshConnection> client = context.connection();
        return SshTestContext::open(*client, hop);
    }

    SshHop passwordHop(const QString &password) const
    {
        SshHop hop = SshTestContext::hopTo(sshd);
        hop.username = TestAccount::name();
        hop.privateKey.clear();
        hop.password = password;
        return hop;
    }

    SshTestContext context;
    SshdFixture sshd;

private:
    QTemporaryDir m_keys;
    int m_count = 0;
};

QString pastedWithCrlfAndBlanks(const QString &key)
{
    QString pasted = key;
    pasted.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return QStringLiteral("  \r\n\t") + pasted + QStringLiteral(" \r\n  ");
}

TEST_F(SshAuthenticationTest, StoredKeysLogInAsPastedOrClean)
{
    const Result<QString> rsa = authorizedKey({QStringLiteral("-t"), QStringLiteral("rsa"), QStringLiteral("-b"),
                                               QStringLiteral("2048"), QStringLiteral("-m"), QStringLiteral("PEM"),
                                               QStringLiteral("-N"), QString()});
    const Result<QString> ed25519 = authorizedKey({QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), kPassphrase});
    ASSERT_TRUE(isOk(rsa));
    ASSERT_TRUE(isOk(ed25519));
    ASSERT_TRUE(rsa.value().startsWith(QStringLiteral("-----BEGIN RSA PRIVATE KEY-----")));

    struct Case
    {
        const char *name;
        QString key;
        std::optional<QString> passphrase;
    };
    const Case cases[] = {
        {"RSA PEM", rsa.value(), std::nullopt},
        {"RSA PEM pasted with CRLF and blanks", pastedWithCrlfAndBlanks(rsa.value()), std::nullopt},
        {"ed25519 with passphrase", ed25519.value(), kPassphrase},
        {"ed25519 pasted, passphrase with blanks", pastedWithCrlfAndBlanks(ed25519.value()), QStringLiteral("  ") + kPassphrase + QStringLiteral(" ")},
    };
    for (const Case &item : cases) {
        SshHop hop = SshTestContext::hopTo(sshd);
        hop.privateKey = item.key;
        hop.passphrase = item.passphrase;
        const std::optional<SshFailure> failure = login(hop);
        EXPECT_FALSE(failure) << item.name << ": " << failure->reason().toStdString();
    }
}

TEST_F(SshAuthenticationTest, WrongPassphraseFailsAsAnUnreadableKey)
{
    const Result<QString> ed25519 = authorizedKey({QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), kPassphrase});
    ASSERT_TRUE(isOk(ed25519));
    SshHop hop = SshTestContext::hopTo(sshd);
    hop.privateKey = ed25519.value();
    hop.passphrase = QStringLiteral("wrong");

    const std::optional<SshFailure> failure = login(hop);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SshFailure::Kind::Key);
    EXPECT_TRUE(failure->terminalText().startsWith(QStringLiteral("Connection Failed: ")));
}

TEST_F(SshAuthenticationTest, PasswordLogsInAndAWrongOneFailsAsAuthentication)
{
    if (const Status available = TestAccount::passwordLoginsAvailable(); !available)
        GTEST_SKIP() << available.error().toStdString();
    EXPECT_FALSE(login(passwordHop(TestAccount::password())));

    const std::optional<SshFailure> failure = login(passwordHop(QStringLiteral("not the password")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SshFailure::Kind::Authentication);
    EXPECT_TRUE(failure->terminalText().startsWith(QStringLiteral("Authentication Failed: ")));
}

TEST_F(SshAuthenticationTest, KeyboardInteractiveAnswersThePamPrompt)
{
    if (const Status available = TestAccount::passwordLoginsAvailable(); !available)
        GTEST_SKIP() << available.error().toStdString();
    context.keyboardAnswers = {TestAccount::password()};

    const std::optional<SshFailure> failure = login(passwordHop(QString()));
    EXPECT_FALSE(failure) << failure->reason().toStdString();
    ASSERT_FALSE(context.keyboardRequests.isEmpty());
    ASSERT_EQ(context.keyboardRequests.first().prompts.size(), 1);
    EXPECT_TRUE(context.keyboardRequests.first().prompts.first().text.contains(QStringLiteral("Password")));
    EXPECT_FALSE(context.keyboardRequests.first().prompts.first().echo);
}

} // namespace
