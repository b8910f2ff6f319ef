/*
 * Runs a session's connection attempts, serial or SSH, and tears the connection down. reConnect
 * turns a call away while an SSH attempt is pending, and connect closes what was there before
 * building the new road. m_attempting falls when the road settles or when close() runs.
 */
#include "session_connector.h"

#include "session_services.h"
#include "ssh_road.h"
#include "term_output_pipeline.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/term_model.h"
#include "core/serial/serial_port.h"
#include "core/session/info_timer.h"
#include "core/term/terminal_emulator.h"

SessionConnector::SessionConnector(TermModel &model) : m_model(model)
{
}

SessionConnector::~SessionConnector() = default;

void SessionConnector::reConnect(DataWrittenSink &dataWritten)
{
    if (m_attempting)
        return;
    // A setting that cannot be read counts as off; the connection goes ahead either way.
    const Result<bool> autoStartLog = Locator::get<ConfigServiceLogic>().state.values.read(config_key::termAutoStartLog);
    if (autoStartLog && autoStartLog.value())
        m_model.startTermLog();
    connect(dataWritten);
}

void SessionConnector::connect(DataWrittenSink &dataWritten)
{
    close();
    if (m_model.host->isSerial()) {
        m_attempting = false;
        m_model.openSerial();
        return;
    }
    m_attempting = true;
    m_road = std::make_unique<SshRoad>(m_model, Locator::get<SessionServices>(), dataWritten);
    QObject::connect(m_road.get(), &SshRoad::settled, m_road.get(), [this] { m_attempting = false; });
    m_road->start();
}

void SessionConnector::close()
{
    // A road destroyed in mid-attempt emits no settled signal, so without this reset every later
    // reConnect would be turned away.
    m_attempting = false;
    m_model.monitor.monitorTimer.reset();
    m_road.reset();
    m_model.serialPort.reset();
    m_model.output().close();
    m_model.terminal.setOutputCallback({});
}
