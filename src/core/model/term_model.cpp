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
#include "core/session/term_recorder.h"
#include "core/term/terminal_emulator.h"

#include <QDateTime>

namespace {

const QString kLogNameTime = QStringLiteral("yyyyMMddHHmmss");

std::shared_ptr<KeyboardInteractivePrompter> registeredPrompter()
{
    const SessionServices *services = Locator::find<SessionServices>();
    return services ? services->keyboardInteractivePrompter : nullptr;
}

} // namespace

TermModel::TermModel(TerminalEmulator &terminal, std::shared_ptr<HostModel> host, QString id,
                     QObject *terminalController)
    : id(std::move(id)), terminal(terminal), terminalController(terminalController), host(std::move(host)),
      forwardService(Locator::getOrPut<ForwardServiceLogic>()), keyboardInteractiveHandler(registeredPrompter()),
      m_history(std::make_unique<HistoryLoader>(*this)), m_connector(std::make_unique<SessionConnector>(*this))
{
}

TermModel::~TermModel()
{
    close();
}

void TermModel::reConnect(DataWrittenSink &dataWritten)
{
    m_connector->reConnect(dataWritten);
}

void TermModel::close()
{
    m_connector->close();
}

void TermModel::openSerial()
{
    SerialRoad::open(*this);
}

void TermModel::startTermLog()
{
    logName = QDateTime::currentDateTime().toString(kLogNameTime) + '-' + host->ipAddress;
    recorder = std::make_shared<TermRecorder>(*logName);
    recorder->start();
    isRecording.set(true);
}

void TermModel::stopTermLog()
{
    if (!recorder)
        return;
    recorder->stop();
    isRecording.set(false);
}

void TermModel::getHistory()
{
    m_history->load();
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
    if (!startForward)
        return;
    for (const std::shared_ptr<ForwardModel> &forward : forwardService.getForwardsByHostUUID(host->id))
        startForward(forward);
}

void TermModel::startInfoTimer()
{
    monitorTimer = std::make_unique<InfoTimer>(*this);
    monitorTimer->start();
}

void TermModel::print(const QString &text)
{
    terminal.writeText(text);
    emit printed(text);
}
