/*
 * Turns the signals and callbacks of SshConnection into plain return values for the tests. Each
 * helper stores the outcome in a local through a lambda and runs the event loop in waitFor() until
 * it is there or the time is up, so a timeout comes back as a failure like any other. Connections
 * made here call back into this object for their prompts, so the context must outlive them.
 */
#include "ssh_test_context.h"

#include "ui_beat.h"

#include "support/test_account.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A beat missed at most, with a little room for timer jitter.
constexpr qint64 kLongestGapMs = 2 * UiBeat::kBeatMs + 25;
constexpr int kWorkerEndMs = 16000;

} // namespace

QString SshTestContext::knownHostsPath() const
{
    return SshConnection::knownHostsPathIn(m_data.filePath(QStringLiteral("Ovrant")));
}

SshPrompts SshTestContext::prompts()
{
    SshPrompts prompts;
    prompts.askHostKey = [this](const HostKeyQuestion &question, std::function<void(bool)> answer) {
        hostKeyQuestions.append(question);
        // The question is already recorded, but nothing is answered: the callback waits in
        // heldAnswer while the test goes on. A second question would replace it.
        if (holdHostKeyAnswer) {
            heldAnswer = std::move(answer);
            return;
        }
        answer(acceptHostKeys);
    };
    prompts.answerKeyboardInteractive = [this](const KeyboardInteractiveRequest &request,
                                               std::function<void(QStringList)> answer) {
        keyboardRequests.append(request);
        // The same list goes to each request, however many prompts that request has.
        answer(keyboardAnswers);
    };
    return prompts;
}

std::unique_ptr<SshConnection> SshTestContext::connection()
{
    return std::make_unique<SshConnection>(knownHostsPath(), prompts());
}

SshHop SshTestContext::hopTo(const SshdFixture &sshd)
{
    SshHop hop;
    hop.name = QStringLiteral("sshd %1").arg(sshd.port());
    hop.address = SshdFixture::host();
    hop.port = sshd.port();
    hop.username = loginUser();
    hop.privateKey = readFile(sshd.clientKeyPath());
    return hop;
}

QString SshTestContext::readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty string, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString SshTestContext::loginUser()
{
    return TestAccount::runningAsRoot() && TestAccount::exists() ? TestAccount::name() : TestAccount::currentUser();
}

void SshTestContext::shareWithLoginUser(const QString &folder)
{
    // Replaces the whole mode, 0700 becoming 0755: others need the read bit to list the folder and
    // the execute bit to enter it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

bool SshTestContext::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

std::optional<SshFailure> SshTestContext::open(SshConnection &connection, const SshHop &hop, SshConnection *via)
{
    std::optional<SshFailure> failure;
    bool done = false;
    // Both connections end with this object when the function returns. The SshConnection lives on,
    // and a later failure must not write to locals that are gone.
    QObject scope;
    QObject::connect(&connection, &SshConnection::authenticated, &scope, [&] { done = true; });
    QObject::connect(&connection, &SshConnection::failed, &scope, [&](const SshFailure &reason) {
        failure = reason;
        done = true;
    });
    connection.open(hop, via);
    // An empty result means authenticated, so running out of time has to be returned as a failure
    // of its own.
    if (!waitFor([&] { return done; }))
        return SshFailure(SshFailure::Kind::Network, QStringLiteral("the test gave up waiting"));
    return failure;
}

Result<QByteArray> SshTestContext::exec(SshConnection &connection, const QString &command)
{
    std::optional<Result<QByteArray>> output;
    connection.exec(command, [&](Result<QByteArray> result) { output = std::move(result); });
    if (!waitFor([&] { return output.has_value(); }))
        return Result<QByteArray>::failure(QStringLiteral("the test gave up waiting"));
    return *output;
}

void SshTestContext::expectClosesWithoutBlocking(std::unique_ptr<SshConnection> &client)
{
    // Taken before the reset, after which the client can no longer be asked. It turns null when
    // the QThread object is destroyed, not merely when the thread finishes.
    const QPointer<QThread> thread = client->workerThread();
    // Must be running before the reset: a destructor that held this thread for 300 ms would delay
    // the next beat that long, past the 125 ms allowed.
    UiBeat beat;
    QElapsedTimer elapsed;
    elapsed.start();
    client.reset();
    EXPECT_TRUE(waitFor([&] { return thread.isNull(); }, kWorkerEndMs));
    EXPECT_LT(elapsed.elapsed(), kWorkerEndMs);
    EXPECT_LE(beat.longestGapMs(), kLongestGapMs);
}
