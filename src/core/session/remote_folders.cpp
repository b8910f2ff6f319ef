/*
 * Runs small shell commands through the client's exec() and turns their printed text into a
 * result. Both questions return at once and answer through done, which gets the command's own
 * error if it failed. The cap on the answer applies to both.
 */
#include "core/session/remote_folders.h"

#include "core/common/shell_arg.h"
#include "core/ssh/ssh_connection.h"
#include "core/storage/strict_utf8.h"

namespace {

const QString kTestCommand = QStringLiteral("if [ -d %1 ]; then echo 0; else echo 1; fi");
const QString kIsDirectory = QStringLiteral("0");
const QString kHomeNotUtf8 = QStringLiteral("the home folder the server gave is not valid UTF-8");
const QString kHomeNotAbsolute = QStringLiteral("the server gave no absolute home folder: %1");
// Answers no longer than this; anything more is not what the commands print.
constexpr qsizetype kAnswerCap = 64 * 1024;

} // namespace

// printf adds no line break and the quotes keep blanks, so readHome() can take the output as it
// is, without trimming.
const QString RemoteFolders::kHomeCommand = QStringLiteral("printf %s \"$HOME\"");

QString RemoteFolders::directoryTest(const QString &path)
{
    return kTestCommand.arg(ShellArg::escapeShellArg(path));
}

void RemoteFolders::checkServerPathExist(SshConnection &client, const QString &path,
                                         std::function<void(Result<bool>)> done)
{
    // The test prints its answer in either case, so "1" is a successful result of false; a failure
    // means the command itself gave no output to judge.
    client.exec(directoryTest(path), [done = std::move(done)](Result<QByteArray> output) {
        if (!output)
            return done(Result<bool>::failure(output.error()));
        done(QString::fromUtf8(output.value()).trimmed() == kIsDirectory);
    }, kAnswerCap);
}

void RemoteFolders::readHome(SshConnection &client, std::function<void(Result<QString>)> done)
{
    client.exec(kHomeCommand, [done = std::move(done)](Result<QByteArray> output) {
        if (!output)
            return done(Result<QString>::failure(output.error()));
        const std::optional<QString> home = decodeStrictUtf8(output.value());
        if (!home)
            return done(Result<QString>::failure(kHomeNotUtf8));
        // An unset HOME prints nothing, and the empty text is refused here as well.
        if (!home->startsWith(QLatin1Char('/')))
            return done(Result<QString>::failure(kHomeNotAbsolute.arg(*home)));
        done(*home);
    }, kAnswerCap);
}
