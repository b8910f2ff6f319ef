#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class BreathingIcon;
class NetworkReadout;
class QHBoxLayout;
class StatusBarTools;
class StatusReadout;
class StatusToolButton;
class TermLogic;
class TermModel;

// The strip under the terminal panes for one session: its tool buttons at the left and the monitor's
// readouts at the right. It keeps nothing of its own; every icon and readout observes its own value.
// A serial session has no SFTP, tunnels or monitor, and an SSH session in a code page no monitor: what
// they lack is not shown.
class SupervisoryControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kCpuMinWidth = 20;
    static constexpr int kTunnelPeriodMs = 2000;
    static constexpr int kRecordingPeriodMs = 1000;
    static constexpr quint32 kBreathGreen = 0xFF4CAF50;
    static constexpr quint32 kBreathRed = 0xFFF44336;

    static constexpr char kEditor[] = "编辑器";
    static constexpr char kEditorTip[] = "文本编辑器";
    static constexpr char kNoEditedFileTip[] = "当前暂无文件在编辑";
    static constexpr char kSendAll[] = "批执行";
    static constexpr char kSendAllTip[] = "批量执行";
    static constexpr char kTunnel[] = "隧道";
    static constexpr char kTunnelTip[] = "SSH隧道";
    static constexpr char kHighlight[] = "高亮";
    static constexpr char kHighlightTip[] = "自定义高亮";
    static constexpr char kShortcut[] = "快捷键";
    static constexpr char kReconnect[] = "重连";
    static constexpr char kAssistant[] = "小O助手";
    static constexpr char kCommand[] = "命令";
    static constexpr char kCommandTip[] = "快捷命令";
    static constexpr char kRecord[] = "录制";
    static constexpr char kRecordTip[] = "会话录制";
    static constexpr char kCpuTip[] = "Cpu数据";
    static constexpr char kMemoryTip[] = "内存数据";
    static constexpr char kFilesTip[] = "文件管理";
    static constexpr char kInterfaceTitle[] = "选择网卡";
    static constexpr char kStartRecording[] = "开始录制";
    static constexpr char kStopRecording[] = "停止录制";
    static constexpr char kOpenReplay[] = "打开回放工具";
    static constexpr char kRecordingStarted[] = "已开始录制";
    static constexpr char kRecordingStopped[] = "已停止录制";

    SupervisoryControl(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    // The tool buttons shown, from the left, by their labels.
    QList<StatusToolButton *> toolButtons() const;
    StatusToolButton *toolButton(const QString &label) const;
    QList<StatusReadout *> readouts() const;
    NetworkReadout *networkReadout() const { return m_network; }
    BreathingIcon *tunnelIcon() const { return m_tunnelIcon; }
    BreathingIcon *recordingIcon() const { return m_recordingIcon; }

    void openInterfaceChooser();
    void openRecordingDialog();

private:
    StatusToolButton *addTool(QWidget *icon, const char *label, const char *tooltip);
    StatusToolButton *addTool(const QString &icon, const char *label, const char *tooltip);
    // A still icon whose button runs the tool.
    void addPlainTool(const char *icon, const char *label, const char *tooltip, std::function<void()> StatusBarTools::*tool);
    void addEditorButton();
    void addTunnelButton();
    void addRecordingButton();
    void addReadouts();
    void followTunnels();
    void followEditedFiles();

    std::shared_ptr<TermModel> m_session;
    TermLogic &m_logic;
    StatusBarTools &m_tools;
    QHBoxLayout *m_row;
    StatusToolButton *m_editor = nullptr;
    BreathingIcon *m_tunnelIcon = nullptr;
    BreathingIcon *m_recordingIcon = nullptr;
    NetworkReadout *m_network = nullptr;
};
