#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/forward_tunnel.h"

#include <functional>
#include <memory>
#include <vector>

// The open connections of one port forward, each holding a place in the forwards' budget. A connection that
// ends is let go on its own; the others go on.
class ForwardTunnels
{
public:
    using Failed = std::function<void(const QString &reason)>;

    // failed hears of each connection whose socket never connected.
    ForwardTunnels(ChannelBudget &budget, Failed failed) : m_budget(budget), m_failed(std::move(failed)) {}
    ~ForwardTunnels();
    ForwardTunnels(const ForwardTunnels &) = delete;
    ForwardTunnels &operator=(const ForwardTunnels &) = delete;

    void add(std::unique_ptr<ForwardTunnel> tunnel) { m_tunnels.push_back(std::move(tunnel)); }
    // Moves every connection on and lets the ended ones go.
    void advance();
    bool connecting() const;

private:
    ChannelBudget &m_budget;
    Failed m_failed;
    std::vector<std::unique_ptr<ForwardTunnel>> m_tunnels;
};
