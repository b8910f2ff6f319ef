#pragma once

#include "base/result.h"
#include "core/storage/store_engine.h"
#include "platform/data_protection.h"

#include <QString>

#include <functional>
#include <memory>

class HostModel;
class QProcess;
class SshdFixture;
class TermModel;

// The store and repositories a session reads while it connects, in a folder of their own, with every host
// key accepted: what a benchmark needs to open sessions as the application does.
class BenchSessionWorld
{
public:
    static constexpr int kTimeoutMs = 600000;

    explicit BenchSessionWorld(const QString &folder);
    ~BenchSessionWorld();
    BenchSessionWorld(const BenchSessionWorld &) = delete;
    BenchSessionWorld &operator=(const BenchSessionWorld &) = delete;

    // Starts the loopback server with a home of its own for the logins, so they run none of the start-up
    // files of this machine's account: those time the account (a hook that forks on every prompt, a rehash
    // that waits on a lock for every command) and not the client or its peers.
    static Status startServer(SshdFixture &sshd);
    // Stores the fixture's client key and returns a UTF-8 host of the fixture that logs in with it.
    Result<std::shared_ptr<HostModel>> hostOf(const SshdFixture &sshd, const QString &id);
    // Connects the session and waits until its SFTP client is open, the last step of a connection.
    static Status connect(TermModel &model);

    // Turns the event loop until the condition holds or the time runs out.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = kTimeoutMs);
    static void runEventsFor(int milliseconds);
    // Waits for a peer's program with the event loop turning, so an open session's monitor goes on running
    // its scripts and the peer meets the server as loaded as our runs do. False when it did not end in time.
    static bool waitForFinished(QProcess &process);

private:
    Status storeKey(const QString &id, const QString &keyPath);

    DataProtection m_protection;
    StoreEngine m_engine;
};
