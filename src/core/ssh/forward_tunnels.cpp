/*
 * Advances each tunnel in turn and erases those that end, returning one budget place for each and
 * passing on the failure text if its socket never connected.
 */
#include "core/ssh/forward_tunnels.h"

#include <algorithm>

// Only tunnels still listed hold a place; advance() has returned those of the ended ones.
ForwardTunnels::~ForwardTunnels()
{
    for (std::size_t i = 0; i < m_tunnels.size(); ++i)
        m_budget.giveBack();
}

void ForwardTunnels::advance()
{
    for (auto it = m_tunnels.begin(); it != m_tunnels.end();) {
        if ((*it)->advance()) {
            ++it;
            continue;
        }
        if (!(*it)->failure().isEmpty())
            m_failed((*it)->failure());
        m_budget.giveBack();
        it = m_tunnels.erase(it);
    }
}

bool ForwardTunnels::connecting() const
{
    return std::any_of(m_tunnels.begin(), m_tunnels.end(),
                       [](const std::unique_ptr<ForwardTunnel> &tunnel) { return tunnel->connecting(); });
}
