#pragma once

#include "core/ssh/ssh_connection.h"
#include "support/sshd_fixture.h"
#include "support/temp_data_folder.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// What the SSH tests share: a data folder for known_hosts, prompts that answer as the test says and record
// what was asked, hops that log in to an SshdFixture, and waiting on the event loop.
class SshTestContext
{
public:
    static constexpr int kWaitMs = 20000;
    // sshd's session start-up (PAM, motd) takes seconds here, and longer while other tests run.
    static constexpr int kShellWaitMs = 60000;

    QString knownHostsPath() const;
    SshPrompts prompts();
    std::unique_ptr<SshConnection> connection();

    // The fixture's client key as the host record holds it, for the current user.
    static SshHop hopTo(const SshdFixture &sshd);
    static QString readFile(const QString &path);
    // Who the tests log in as: the test account when sshd runs as root (its shell starts fast,
    // unlike a developer's root shell), else the current user.
    static QString loginUser();
    // Lets the login user read a temporary folder of ours (QTemporaryDir makes it 0700).
    static void shareWithLoginUser(const QString &folder);
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = kWaitMs);
    // Nothing once authenticated, else why not.
    static std::optional<SshFailure> open(SshConnection &connection, const SshHop &hop, SshConnection *via = nullptr);
    static Result<QByteArray> exec(SshConnection &connection, const QString &command);
    // Destroys the client the way a closing tab does and expects the UI thread never to stand still for two
    // beats while its worker thread ends, well within a step's deadline.
    static void expectClosesWithoutBlocking(std::unique_ptr<SshConnection> &client);

    bool acceptHostKeys = true;
    // Held back until the test calls answerHostKey(); lets a test abandon while the question is open.
    bool holdHostKeyAnswer = false;
    QStringList keyboardAnswers;
    QList<HostKeyQuestion> hostKeyQuestions;
    QList<KeyboardInteractiveRequest> keyboardRequests;
    std::function<void(bool)> heldAnswer;

private:
    TempDataFolder m_data;
};
