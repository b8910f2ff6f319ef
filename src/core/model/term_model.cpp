/*
 * Ties the parts of one terminal session together and mostly delegates. The connector opens and
 * closes the connection, while the history loader, the server reads and the info timer work on the
 * session object they are given. What remains here is the shared state: status, the current
 * client, the recording and the monitor timer.
 */
#include "core/model/term_model.h"

#include "core/common/locator.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/serial/serial_port.h"
#include "core/session/history_loader.h"
#include "core/session/info_timer.h"
#include "core/session/serial_road.h"
#include "core/session/server_info_reads.h"
#include "core/session/session_connector.h"
#include "core/session/session_services.h"
#include "core/session/term_output_pipeline.h"
#include "core/session/term_recorder.h"
#include "core/term/terminal_emulator.h"

#include <QDateTime>

namespace {

// Gives null when no session services are registered, so a session can still be built without
// them.
std::shared_ptr<KeyboardInteractivePrompter> registeredPrompter()
{
    const SessionServices *services = Locator::find<SessionServices>();
    return services ? services->keyboardInteractivePrompter : nullptr;
}

} // namespace

// The parameter named terminal is already moved from when the reference is bound, so it must come
// from m_terminal, which is declared earlier. The helpers receive this object while it is still
// under construction.
TermModel::TermModel(std::unique_ptr<TerminalEmulator> terminal, std::shared_ptr<HostModel> host, QString id,
                     QObject *terminalController)
    : m_terminal(std::move(terminal)), id(std::move(id)), terminal(*m_terminal), terminalController(terminalController),
      host(std::move(host)), keyboardInteractiveHandler(registeredPrompter()),
      forwards(Locator::getOrPut<ForwardServiceLogic>()), m_output(std::make_unique<TermOutputPipeline>(*this)),
      m_history(std::make_unique<HistoryLoader>(*this)), m_connector(std::make_unique<SessionConnector>(*this))
{
}

TermModel::~TermModel()
{
    // Done in the body, while all members are still alive for the teardown to use.
    close();
}

void TermModel::reConnect(DataWrittenSink &dataWritten)
{
    m_connector->reConnect(dataWritten);
}

void TermModel::close()
{
    m_connector->close();
    stopTermLog();
}

void TermModel::openSerial()
{
    SerialRoad::open(*this);
}

void TermModel::markConnecting()
{
    m_status.set(TermStatus::Connecting);
}

void TermModel::markConnected()
{
    m_status.set(TermStatus::Connected);
}

void TermModel::markFailed()
{
    m_status.set(TermStatus::Disconnected);
}

void TermModel::markEnded()
{
    // The timer exists only once startInfoTimer has run, and a session can end before that.
    if (monitor.monitorTimer)
        monitor.monitorTimer->stop();
    m_status.set(TermStatus::Disconnected);
    stopTermLog();
}

void TermModel::attachClient(SshConnection *client)
{
    sshClient = client;
    forwards.attach(client);
    m_history->restart();
}

void TermModel::startTermLog()
{
    // The name is kept apart from the recorder, and stopTermLog leaves it set.
    logName = TermRecorder::recordingName(QDateTime::currentDateTime(), host->ipAddress);
    recorder = std::make_shared<TermRecorder>(*logName);
    // A recorder without its file says so through the error hook and shows as not recording.
    isRecording.set(recorder->start());
}

void TermModel::stopTermLog()
{
    // close() and markEnded() call this whether or not a recording was ever started. The recorder
    // stays in place after stopping, so isRecording, not the pointer, tells whether one is
    // running.
    if (!recorder)
        return;
    recorder->stop();
    isRecording.set(false);
}

void TermModel::getHistory()
{
    getLatestHistory();
}

void TermModel::getLatestHistory()
{
    m_history->load();
}

void TermModel::getDefaultPath(std::function<void(Result<void>)> done)
{
    ServerInfoReads::defaultPath(*this, std::move(done));
}

void TermModel::getUname()
{
    ServerInfoReads::uname(*this);
}

void TermModel::startForwards()
{
    // No callback is passed, so the outcome of each tunnel is not reported back to this loop.
    for (const std::shared_ptr<ForwardModel> &forward : forwards.forwardService.getForwardsByHostUUID(host->id))
        startForward(forward);
}

void TermModel::startForward(const std::shared_ptr<ForwardModel> &forward, TermForwards::Done done)
{
    forwards.start(forward, std::move(done));
}

void TermModel::startInfoTimer()
{
    // A repeated call replaces the earlier timer, which is destroyed by the assignment.
    monitor.monitorTimer = std::make_unique<InfoTimer>(*this);
    monitor.monitorTimer->start();
}

void TermModel::print(const QString &text)
{
    // The terminal gets the text before the signal goes out, so a directly connected listener runs
    // after the write.
    terminal.writeText(text);
    emit printed(text);
}
