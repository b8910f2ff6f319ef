#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "base/result.h"
#include "core/model/host_model.h"
#include "core/session/keyboard_interactive_handler.h"
#include "core/session/term_forwards.h"
#include "core/session/term_monitor.h"
#include "core/session/term_sftp.h"
#include "core/session/term_status.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DataWrittenSink;
class ForwardModel;
class HistoryLoader;
class SerialPort;
class SessionConnector;
class SshConnection;
class TermOutputPipeline;
class TermRecorder;
class TerminalEmulator;

// One open terminal session: the tab's terminal and everything that hangs off the connection behind it.
// Nothing of it is stored; it lives as long as its tab, on the UI thread. It owns its terminal, and its
// output pipeline is the one way the connection's output reaches that terminal.
class TermModel : public QObject
{
    Q_OBJECT

public:
    // Starts nothing: no connection, no timer, no file.
    TermModel(std::unique_ptr<TerminalEmulator> terminal, std::shared_ptr<HostModel> host, QString id,
              QObject *terminalController);
    ~TermModel() override;

    // Opens or re-opens the connection; does nothing while an attempt is still under way. The sink hears of
    // every piece of output and must outlive the session.
    void reConnect(DataWrittenSink &dataWritten);
    // Ends the connection or the serial port with its shell, SFTP, reader and monitor, and the recording;
    // the tab is closing.
    void close();
    void openSerial();

    // The only writers of status.
    void markConnecting();
    void markConnected();
    // An attempt failed; a recording it started stays open.
    void markFailed();
    // The live connection or port ended: the monitor and the recording stop with it.
    void markEnded();

    // The target's client of a new connection; the history read gets a fresh retry budget with it.
    void attachClient(SshConnection *client);

    void startTermLog();
    void stopTermLog();

    void getHistory();
    void getLatestHistory();
    // The shell's starting folder into currentDirectory; a failure goes to done, or to the error hook.
    void getDefaultPath(std::function<void(Result<void>)> done = {});
    void getUname();
    // Every saved tunnel of the host, each on its own; none waits for another.
    void startForwards();
    void startForward(const std::shared_ptr<ForwardModel> &forward, TermForwards::Done done = {});
    void startInfoTimer();

    // Writes one of the session's own texts (progress, failures, port notices) into the terminal.
    void print(const QString &text);

    TermOutputPipeline &output() { return *m_output; }

private:
    // First, so the terminal outlives everything that refers to it.
    std::unique_ptr<TerminalEmulator> m_terminal;
    Observable<TermStatus> m_status{TermStatus::Connected};

public:
    const QString id;
    const Observable<TermStatus> &status = m_status;
    TerminalEmulator &terminal;
    // The target's client, owned by the session's connection; absent for serial sessions and after a failure.
    // The shell and SFTP are channels of it, reached through it once hasShell and hasSftp say so. Written by
    // the SSH road alone.
    SshConnection *sshClient = nullptr;
    bool hasShell = false;
    bool hasSftp = false;
    QObject *const terminalController;
    const std::shared_ptr<HostModel> host;
    std::optional<QString> logName;
    std::shared_ptr<TermRecorder> recorder;
    Observable<bool> isRecording{false};
    ObservableList<QString> history;
    Observable<QString> currentDirectory{QStringLiteral("/")};
    // The open port with its reader, which it stops and joins before the port is closed.
    std::unique_ptr<SerialPort> serialPort;
    KeyboardInteractiveHandler keyboardInteractiveHandler;
    TermMonitor monitor;
    TermSftp sftp;
    TermForwards forwards;

signals:
    void printed(const QString &text);

private:
    std::unique_ptr<TermOutputPipeline> m_output;
    std::unique_ptr<HistoryLoader> m_history;
    // Last, so the connection goes first and no callback of it outlives the fields it writes.
    std::unique_ptr<SessionConnector> m_connector;
};
