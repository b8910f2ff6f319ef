#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Characters with combining marks, stored once each and named by a 16-bit index (0 = none).
// Text repeats its clusters, so the pool stays small; when it is full, further marks are dropped.
class TermClusterPool
{
public:
    static constexpr size_t MaxLength = 16;

    TermClusterPool() { m_entries.emplace_back(); }

    // The index of the cluster, 0 when it is too long or the pool is full.
    uint16_t intern(std::u32string_view cluster)
    {
        if (cluster.size() > MaxLength)
            return 0;
        const auto found = m_index.find(std::u32string(cluster));
        if (found != m_index.end())
            return found->second;
        if (m_entries.size() > 0xFFFF)
            return 0;
        const auto index = uint16_t(m_entries.size());
        m_entries.emplace_back(cluster);
        m_index.emplace(m_entries.back(), index);
        return index;
    }
    std::u32string_view at(uint16_t index) const { return m_entries[index]; }

private:
    std::vector<std::u32string> m_entries;
    std::unordered_map<std::u32string, uint16_t> m_index;
};
