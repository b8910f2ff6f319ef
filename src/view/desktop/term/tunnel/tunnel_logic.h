#pragma once

#include "core/session/forward_run.h"

#include <QString>

#include <memory>

class ForwardModel;
class ForwardServiceLogic;
class TermModel;
class TunnelWidgetState;

// What the tunnel dialog's buttons do to the saved tunnels and to the session's running ones. QtCore only.
// It holds the session weakly: a dialog left open over a closed tab does nothing.
class TunnelLogic
{
public:
    static constexpr char kNoticeTitle[] = "提示";
    static constexpr char kStarted[] = "该隧道已启动";
    static constexpr char kStartFailedTitle[] = "隧道未能启动";
    static constexpr char kStopped[] = "已停止";
    static constexpr char kDeleted[] = "已删除";
    static constexpr char kBadFormTitle[] = "请检查端口转发配置";
    static constexpr char kIncompleteTitle[] = "请补充完整内容";

    TunnelLogic(std::weak_ptr<TermModel> session, ForwardServiceLogic &forwards);

    // Stores the tunnel of the form and, once stored, starts it; the toast tells how the start came out.
    void add(const TunnelWidgetState &form);
    // Starts a tunnel the session does not run, stops one it runs.
    void toggle(const std::shared_ptr<ForwardModel> &forward);
    void remove(const std::shared_ptr<ForwardModel> &forward);

    // Whether the session runs the tunnel or is starting it.
    bool runs(const QString &uuid) const;
    std::shared_ptr<TermModel> session() const { return m_session.lock(); }

    // The toast's message for a tunnel: its name in brackets when it has one, then the text.
    static QString named(const QString &name, const QString &text);

private:
    // Nothing once the session is gone.
    static void start(const std::weak_ptr<TermModel> &session, const std::shared_ptr<ForwardModel> &forward);

    std::weak_ptr<TermModel> m_session;
    ForwardServiceLogic &m_forwards;
};
