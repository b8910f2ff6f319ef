#pragma once

#include <QObject>
#include <QTimer>

class TermModel;

// The monitor of a UTF-8 SSH session: one-time reads of the server when it starts, then a tick each second
// that runs the monitor's probes at their paces and ends the session once its client has closed.
class InfoTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;

    explicit InfoTimer(TermModel &model);

    void start();
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }

private:
    void onTick();
    void probe();

    TermModel &m_model;
    QTimer m_timer;
};
