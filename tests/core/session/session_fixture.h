#pragma once

#include "../logic/logic_fixture.h"
#include "core/model/term_model.h"
#include "core/session/data_written_sink.h"
#include "core/term/terminal_emulator.h"
#include "support/sshd_fixture.h"

#include <QList>
#include <QStringList>

#include <list>
#include <memory>

// Sessions as the session manager makes them, over a store of their own: the repositories registered, host
// keys accepted, every event on the output stream and every text the session printed recorded.
class SessionFixture : public LogicFixture, public DataWrittenSink
{
public:
    static constexpr int kConnectMs = 60000;

    void add(const QStringList &event) override { events.append(event); }

protected:
    SessionFixture();
    ~SessionFixture() override;

    // A stored host that logs in to the sshd with its client key, stored as a private key of its own.
    std::shared_ptr<HostModel> storeHost(const SshdFixture &sshd, const QString &id);
    std::shared_ptr<HostModel> storeHost(std::shared_ptr<HostModel> host);
    // A session for the host on a terminal of its own, its printed texts going to printed().
    TermModel &openSession(std::shared_ptr<HostModel> host);
    TermModel &session() { return *m_sessions.back().model; }
    TerminalEmulator &terminal() { return m_sessions.back().model->terminal; }
    const QStringList &printed() const { return m_sessions.back().printed; }
    // Every status the session took, in order.
    const QList<TermStatus> &statuses() const { return m_sessions.back().statuses; }

    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = kConnectMs);
    // Waits until the latest session's attempt has settled, connected or not.
    bool settles();
    bool connects();
    // Types the text as the user would and waits for the terminal to show what it should.
    static bool typeAndSee(TermModel &model, const QString &typed, const QString &shown);

    QList<QStringList> events;

private:
    struct Session
    {
        std::unique_ptr<TermModel> model;
        QStringList printed;
        QList<TermStatus> statuses;
    };

    std::list<Session> m_sessions;
    TempDataFolder m_keys;
};
