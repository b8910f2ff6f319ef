/*
 * Drives a session's monitor from a one-second timer. start() issues the first round of reads at
 * once, so values need not wait for a tick; after that onTick() checks the client and lets probe()
 * choose what is due. The tick counter lives in the model's monitor, and neither the constructor
 * nor start() resets it.
 */
#include "info_timer.h"

#include "core/model/term_model.h"
#include "core/session/ssh_monitor_probes.h"
#include "core/ssh/ssh_connection.h"

InfoTimer::InfoTimer(TermModel &model) : m_model(model)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &InfoTimer::onTick);
    // One set of probes per session; a new connection makes it forget the runs of the previous one.
    if (m_model.monitor.probes)
        m_model.monitor.probes->restart();
    else
        m_model.monitor.probes = std::make_unique<SshMonitorProbes>(m_model);
}

void InfoTimer::start()
{
    m_model.getUname();
    m_model.getDefaultPath();
    m_model.startForwards();
    if (MonitorProbes *probes = m_model.monitor.probes.get()) {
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
    // Checked before probing: a tick that finds the client gone runs no probe and does not advance
    // the counter.
    if (!m_model.sshClient || !m_model.sshClient->isOpen()) {
        m_model.markEnded();
        return;
    }
    probe();
    ++m_model.monitor.tick;
}

void InfoTimer::probe()
{
    MonitorProbes *probes = m_model.monitor.probes.get();
    if (!probes)
        return;
    // Tick 4 runs network and processes, tick 6 network, cpu, memory and disk, and tick 12 all
    // five.
    const int tick = m_model.monitor.tick;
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
