#pragma once

#include "core/common/observable.h"
#include "base/result.h"
#include "core/session/forward_run.h"
#include "core/ssh/started_forward.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ForwardModel;
class ForwardServiceLogic;
class SshConnection;

// The tunnels of one session: the saved ones of its host, where they are kept, and those it runs on its
// connection of the moment. A tunnel runs until it is stopped, its record is deleted or the connection ends;
// none outlives the connection it was started on.
class TermForwards : public QObject
{
    Q_OBJECT

public:
    using Runs = QMap<QString, ForwardRun>;
    using Done = std::function<void(const ForwardRun &run)>;
    static constexpr char kNotConnected[] = "会话未连接";
    static constexpr char kRemoteRefused[] = "Failed to forward remote port";

    explicit TermForwards(ForwardServiceLogic &forwardService);

    // The session's client of the moment, or none; what ran on an earlier one ended with it.
    void attach(SshConnection *client);
    // Starts the tunnel unless it runs or is starting already; done hears how the start came out.
    void start(const std::shared_ptr<ForwardModel> &forward, Done done = {});
    void stop(const QString &uuid);

    ForwardServiceLogic &forwardService;
    // By the uuid of the saved tunnel.
    const Observable<Runs> &runs = m_runs;

private:
    void settle(const QString &uuid, const ForwardRun &run, const Done &done);
    // label names the tunnel in the error report.
    void started(const QString &uuid, const QString &label, bool remote, const Result<StartedForward> &forward,
                 const Done &done);
    void connectionFailed(quint64 id, const QString &reason);
    void forgetDeleted();
    void clear();

    Observable<Runs> m_runs;
    QPointer<SshConnection> m_client;
    // Raised by every attach: answers about an earlier client are dropped.
    quint64 m_generation = 0;
    // The forward ids on the current client, by uuid.
    QMap<QString, quint64> m_ids;
};
