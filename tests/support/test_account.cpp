/*
 * Tells who runs the tests and whether the login account exists by asking the id tool, while the
 * account's name and password are compiled in. The current user is looked up once per process and
 * remembered; the account is looked up on each call.
 */
#include "test_account.h"

#include "command_runner.h"

namespace {

const QString kIdTool = QStringLiteral("/usr/bin/id");

QString idOutput(const QStringList &arguments)
{
    // A failed run gives an empty string, which runningAsRoot() takes as not root.
    const Result<QByteArray> output = CommandRunner::run(kIdTool, arguments);
    return output ? QString::fromLocal8Bit(output.value()).trimmed() : QString();
}

} // namespace

QString TestAccount::name()
{
    return QStringLiteral(OVRANT_TEST_ACCOUNT);
}

QString TestAccount::password()
{
    return QStringLiteral(OVRANT_TEST_PASSWORD);
}

QString TestAccount::currentUser()
{
    static const QString user = idOutput({QStringLiteral("-un")});
    return user;
}

bool TestAccount::runningAsRoot()
{
    static const bool root = idOutput({QStringLiteral("-u")}) == QLatin1String("0");
    return root;
}

bool TestAccount::exists()
{
    return CommandRunner::run(kIdTool, {QStringLiteral("-u"), name()}).ok();
}

Status TestAccount::passwordLoginsAvailable()
{
    if (!runningAsRoot())
        return Status::failure(QStringLiteral("password logins need sshd running as root (with PAM)"));
    if (!exists())
        return Status::failure(QStringLiteral("the account %1 is missing: run scripts/setup-test-env as root").arg(name()));
    return {};
}
