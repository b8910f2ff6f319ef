/*
 * Starts and stops a session's tunnels on its current SSH connection and publishes the state of
 * each. m_runs holds the visible state by uuid; m_ids maps a uuid to the connection's own id, and
 * only for forwards that have started. start() enters a run and sends the request, started() takes
 * the reply, and settle() stores the result and tells the caller. An entry missing from m_runs
 * means the forward was stopped, and a changed m_generation means the reply belongs to an earlier
 * connection.
 */
#include "core/session/term_forwards.h"

#include "core/common/error_hook.h"
#include "core/logic/forward/forward_port.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/forward_model.h"
#include "core/ssh/ssh_connection.h"

#include <QDebug>

namespace {

const QString kLocalType = QStringLiteral("0");
const QString kStartFailed = QStringLiteral("tunnel %1 did not start: %2");

} // namespace

TermForwards::TermForwards(ForwardServiceLogic &forwardService) : forwardService(forwardService)
{
    connect(&forwardService.state.forwards, &ObservableBase::changed, this, &TermForwards::forgetDeleted);
}

void TermForwards::attach(SshConnection *client)
{
    if (client == m_client)
        return;
    if (m_client)
        m_client->disconnect(this);
    // A request sent under generation 3 is ignored once this makes it 4, and its done is not
    // called.
    ++m_generation;
    m_client = client;
    clear();
    if (!client)
        return;
    connect(client, &SshConnection::forwardConnectionFailed, this, &TermForwards::connectionFailed);
    // The worker has let go of every forward of a connection that ended.
    connect(client, &SshConnection::closed, this, &TermForwards::clear);
}

void TermForwards::start(const std::shared_ptr<ForwardModel> &forward, Done done)
{
    const QString uuid = forward->uuid;
    // A failed run may be started again; one that is starting or running is answered with its
    // present state.
    if (const auto run = m_runs.value().constFind(uuid); run != m_runs.value().cend() && run->state != ForwardRun::State::Failed) {
        if (done)
            done(*run);
        return;
    }
    const Result<quint16> localPort = ForwardPort::parse(forward->localPort);
    const Result<quint16> remotePort = ForwardPort::parse(forward->remotePort);
    if (!localPort || !remotePort) {
        // When both ports are bad, the local one's error is reported.
        settle(uuid, {ForwardRun::State::Failed, 0, localPort ? remotePort.error() : localPort.error()}, done);
        return;
    }
    if (!m_client || !m_client->isOpen()) {
        settle(uuid, {ForwardRun::State::Failed, 0, QString::fromUtf8(kNotConnected)}, done);
        return;
    }
    Runs runs = m_runs.value();
    // Entered before the request goes out, because started() takes a missing entry for a forward
    // that was stopped.
    runs.insert(uuid, ForwardRun{});
    m_runs.set(runs);
    // Every type other than "0" counts as remote.
    const bool remote = forward->type != kLocalType;
    const QString label = forward->name.isEmpty() ? uuid : forward->name;
    auto reply = [self = QPointer<TermForwards>(this), generation = m_generation, uuid, label, remote,
                  done](Result<StartedForward> started) {
        if (self && self->m_generation == generation)
            self->started(uuid, label, remote, started, done);
    };
    if (remote)
        m_client->startRemoteForward(forward->remoteHost, remotePort.value(), forward->localIP, localPort.value(), reply);
    else
        m_client->startLocalForward(forward->localIP, localPort.value(), forward->remoteHost, remotePort.value(), reply);
}

void TermForwards::started(const QString &uuid, const QString &label, bool remote,
                           const Result<StartedForward> &forward, const Done &done)
{
    // Stopped or deleted while it was starting.
    if (!m_runs.value().contains(uuid)) {
        // stop() had no id to work with while the start was pending, so the forward is ended here,
        // now that the reply brings one.
        if (forward && m_client)
            m_client->stopForward(forward.value().id);
        return;
    }
    if (!forward) {
        if (remote)
            qWarning().noquote() << kRemoteRefused;
        ErrorHook::report(kStartFailed.arg(label, forward.error()));
        settle(uuid, {ForwardRun::State::Failed, 0, forward.error()}, done);
        return;
    }
    // Stored before settle(), so a stop() called from done finds the id.
    m_ids.insert(uuid, forward.value().id);
    settle(uuid, {ForwardRun::State::Running, forward.value().port, {}}, done);
}

void TermForwards::settle(const QString &uuid, const ForwardRun &run, const Done &done)
{
    // The map is copied, changed and set as a whole, and done runs only after that, so it sees the
    // new state.
    Runs runs = m_runs.value();
    runs.insert(uuid, run);
    m_runs.set(runs);
    if (done)
        done(run);
}

void TermForwards::stop(const QString &uuid)
{
    if (const auto id = m_ids.constFind(uuid); id != m_ids.cend() && m_client)
        m_client->stopForward(*id);
    m_ids.remove(uuid);
    Runs runs = m_runs.value();
    if (runs.remove(uuid))
        m_runs.set(runs);
}

void TermForwards::connectionFailed(quint64 id, const QString &reason)
{
    // An unknown id gives an empty uuid: the reason is still logged, but no run changes. For a
    // known one only the reason is replaced; the forward keeps its state, since a single
    // connection through it failed.
    const QString uuid = m_ids.key(id);
    qWarning().noquote() << reason;
    Runs runs = m_runs.value();
    const auto run = runs.find(uuid);
    if (uuid.isEmpty() || run == runs.end())
        return;
    run->reason = reason;
    m_runs.set(runs);
}

void TermForwards::forgetDeleted()
{
    // Loops over a copy, because stop() replaces the map on the way.
    const Runs runs = m_runs.value();
    for (auto run = runs.cbegin(); run != runs.cend(); ++run) {
        if (!forwardService.getForwardById(run.key()))
            stop(run.key());
    }
}

void TermForwards::clear()
{
    m_ids.clear();
    // An empty map is left alone, which spares observers a change that is none.
    if (!m_runs.value().isEmpty())
        m_runs.set({});
}
