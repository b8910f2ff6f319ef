#pragma once

#include "base/result.h"
#include "core/ssh/shell_environment.h"
#include "core/ssh/step_deadline.h"

#include <libssh/libssh.h>

#include <functional>
#include <vector>

// Opens one long-lived channel (a shell, a direct-tcpip channel, a subsystem) without blocking: each round of the service
// loop repeats the current libssh request until the server has answered it, and the whole opening is given up
// when the server has not answered in time.
class ChannelOpener
{
public:
    using Done = std::function<void(Result<ssh_channel>)>;

    // A variable of the environment that the server refuses is left out; the shell opens all the same.
    static std::unique_ptr<ChannelOpener> shell(ssh_session session, const QString &terminalType, int columns,
                                                int rows, const ShellEnvironment &environment, Done done);
    static std::unique_ptr<ChannelOpener> directTcpip(ssh_session session, const QString &host, quint16 port,
                                                      Done done);
    // what names the subsystem in failure texts.
    static std::unique_ptr<ChannelOpener> subsystem(ssh_session session, const QString &name, const QString &what,
                                                    Done done);
    ~ChannelOpener();
    ChannelOpener(const ChannelOpener &) = delete;
    ChannelOpener &operator=(const ChannelOpener &) = delete;

    // True once the outcome has been reported.
    bool advance();
    void fail(const QString &reason);

private:
    struct Request
    {
        std::function<int(ssh_channel)> call;
        // What was asked for, for the failure text.
        QString what;
        // A refusal of this request is no failure of the opening.
        bool optional = false;
    };

    ChannelOpener(ssh_session session, std::vector<Request> requests, Done done);

    ssh_session m_session;
    ssh_channel m_channel;
    std::vector<Request> m_requests;
    std::size_t m_next = 0;
    Done m_done;
    StepDeadline m_deadline;
};
