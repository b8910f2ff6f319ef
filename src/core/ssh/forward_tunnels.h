#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/forward_tunnel.h"

#include <memory>
#include <vector>

// The open connections of one port forward, each holding a channel of the connection's budget.
class ForwardTunnels
{
public:
    explicit ForwardTunnels(ChannelBudget &budget) : m_budget(budget) {}
    ~ForwardTunnels();
    ForwardTunnels(const ForwardTunnels &) = delete;
    ForwardTunnels &operator=(const ForwardTunnels &) = delete;

    void add(std::unique_ptr<ForwardTunnel> tunnel) { m_tunnels.push_back(std::move(tunnel)); }
    // Moves every tunnel on and lets the ended ones go; the failure of one whose socket never connected, or
    // an empty text.
    QString advance();
    bool connecting() const;

private:
    ChannelBudget &m_budget;
    std::vector<std::unique_ptr<ForwardTunnel>> m_tunnels;
};
