#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/model/cpu_group.h"
#include "core/model/cpu_usage_point.h"
#include "core/model/file_item.h"
#include "core/model/file_system_data.h"
#include "core/model/host_model.h"
#include "core/model/memory_model.h"
#include "core/model/network_stat_model.h"
#include "core/model/top_processes.h"
#include "core/session/keyboard_interactive_handler.h"
#include "core/session/monitor_probes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DataWrittenSink;
class ForwardModel;
class ForwardServiceLogic;
class HistoryLoader;
class InfoTimer;
class SerialPort;
class SessionConnector;
class SshConnection;
class TermRecorder;
class TerminalEmulator;

// One open terminal session: the tab's terminal and everything that hangs off the connection behind it.
// Nothing of it is stored; it lives as long as its tab, on the UI thread.
class TermModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kConnected = 0;
    static constexpr int kConnecting = 1;
    static constexpr int kDisconnected = 2;
    using CpuHistory = QList<std::pair<QString, QList<CpuUsagePoint>>>;

    // Starts nothing: no connection, no timer, no file.
    TermModel(TerminalEmulator &terminal, std::shared_ptr<HostModel> host, QString id, QObject *terminalController);
    ~TermModel() override;

    // Opens or re-opens the connection; does nothing while an attempt is still under way. The sink hears of
    // every piece of output and must outlive the session.
    void reConnect(DataWrittenSink &dataWritten);
    // Ends the connection or the serial port with its shell, SFTP, reader and monitor; the tab is closing.
    void close();
    void openSerial();

    void startTermLog();
    void stopTermLog();

    void getHistory();
    void getLatestHistory();
    // The shell's starting folder into currentDirectory; a failure goes to done, or to the error hook.
    void getDefaultPath(std::function<void(Result<void>)> done = {});
    void getUname();
    void startForwards();
    void startInfoTimer();

    // Writes one of the session's own texts (progress, failures, port notices) into the terminal.
    void print(const QString &text);

    const QString id;
    Observable<int> status{kConnected};
    TerminalEmulator &terminal;
    // The target's client, owned by the session's connection; absent for serial sessions and after a failure.
    // The shell and SFTP are channels of it, reached through it once hasShell and hasSftp say so.
    SshConnection *sshClient = nullptr;
    bool hasShell = false;
    bool hasSftp = false;
    QObject *const terminalController;
    const std::shared_ptr<HostModel> host;
    std::unique_ptr<InfoTimer> monitorTimer;
    std::optional<QString> logName;
    std::shared_ptr<TermRecorder> recorder;
    Observable<bool> isRecording{false};
    ObservableList<QString> history;
    Observable<std::optional<CpuGroup>> cpu;
    Observable<CpuHistory> cpuHistory;
    Observable<TopProcesses> topProcesses;
    Observable<FileSystemData> fileSystem;
    Observable<MemoryModel> memory;
    Observable<NetworkStatModel> network;
    Observable<QString> uptimeText{QStringLiteral("-")};
    Observable<QString> selectedInterface;
    Observable<QString> uname{QStringLiteral("-")};
    ObservableList<FileItem> sftpFiles;
    Observable<QString> sftpPathController{QStringLiteral("/")};
    Observable<QString> currentDirectory{QStringLiteral("/")};
    // The open port with its reader, which it stops and joins before the port is closed.
    std::unique_ptr<SerialPort> serialPort;
    ForwardServiceLogic &forwardService;
    int tick = 0;
    KeyboardInteractiveHandler keyboardInteractiveHandler;

    // Filled by the tunnel and monitor issues: how one saved tunnel starts, and the monitor's reads.
    std::function<void(const std::shared_ptr<ForwardModel> &forward)> startForward;
    std::unique_ptr<MonitorProbes> monitorProbes;

signals:
    void printed(const QString &text);

private:
    std::unique_ptr<HistoryLoader> m_history;
    // Last, so the connection goes first and no callback of it outlives the fields it writes.
    std::unique_ptr<SessionConnector> m_connector;
};
