#include "info_timer.h"

#include "core/model/term_model.h"
#include "core/session/monitor_probes.h"
#include "core/ssh/ssh_connection.h"

InfoTimer::InfoTimer(TermModel &model) : m_model(model)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &InfoTimer::onTick);
}

void InfoTimer::start()
{
    m_model.getUname();
    m_model.getDefaultPath();
    m_model.startForwards();
    if (MonitorProbes *probes = m_model.monitorProbes.get()) {
        probes->network();
        probes->cpu();
        probes->memory();
        probes->disk();
        probes->processes();
        probes->uptime();
    }
    m_model.getHistory();
    m_timer.start();
}

void InfoTimer::onTick()
{
    if (!m_model.sshClient || !m_model.sshClient->isOpen()) {
        m_timer.stop();
        m_model.status.set(TermModel::kDisconnected);
        m_model.stopTermLog();
        return;
    }
    probe();
    ++m_model.tick;
}

void InfoTimer::probe()
{
    MonitorProbes *probes = m_model.monitorProbes.get();
    if (!probes)
        return;
    const int tick = m_model.tick;
    if (tick % 2 == 0)
        probes->network();
    if (tick % 3 == 0) {
        probes->cpu();
        probes->memory();
        probes->disk();
    }
    if (tick % 4 == 0)
        probes->processes();
}
