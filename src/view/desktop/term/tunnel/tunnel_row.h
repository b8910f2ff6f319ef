#pragma once

#include <QWidget>

#include <memory>

class ForwardModel;
class IconButton;
class QLabel;
class TunnelLogic;

// One saved tunnel in the dialog's list: its title and route, how it stands in the session, and its
// start/stop and delete buttons. It follows the session's runs on its own.
class TunnelRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kNoName[] = "暂无备注";
    static constexpr char kStartTip[] = "启动";
    static constexpr char kStopTip[] = "停止";
    static constexpr char kDeleteTip[] = "删除";
    static constexpr char kNotRunning[] = "未运行";
    static constexpr char kStarting[] = "启动中...";
    static constexpr char kListeningHere[] = "本地监听中: %1:%2";
    static constexpr char kListeningOnServer[] = "服务器监听中: %1:%2";
    static constexpr char kLastFailure[] = "；最近一次连接失败: %1";
    static constexpr char kStartFailed[] = "未能启动: %1";
    static constexpr quint32 kGreen = 0xFF4CAF50;

    TunnelRow(int position, std::shared_ptr<ForwardModel> forward, TunnelLogic &logic, QWidget *parent = nullptr);

    // "n: 本地的 a:p → 转发至远程的 b:q", or the remote form.
    static QString description(int position, const ForwardModel &forward);

    QLabel *title() const { return m_title; }
    QLabel *route() const { return m_route; }
    QLabel *standing() const { return m_standing; }
    IconButton *toggleButton() const { return m_toggle; }
    IconButton *deleteButton() const { return m_delete; }

private:
    void follow();

    std::shared_ptr<ForwardModel> m_forward;
    TunnelLogic &m_logic;
    QLabel *m_title;
    QLabel *m_route;
    QLabel *m_standing;
    IconButton *m_toggle;
    IconButton *m_delete;
};
