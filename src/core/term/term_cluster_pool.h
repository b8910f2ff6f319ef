#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Characters with combining marks, stored once each and named by a 16-bit index (0 = none).
// Text repeats its clusters, so the pool stays small; when it is full, the owner reclaims the
// clusters no cell names any more, and marks are dropped only while every cluster is in use.
class TermClusterPool
{
public:
    static constexpr size_t MaxLength = 16;
    static constexpr size_t Capacity = 0xFFFF;

    TermClusterPool() { m_entries.emplace_back(); }

    // The index of the cluster, 0 when it is too long or the pool is full.
    uint16_t intern(std::u32string_view cluster)
    {
        if (cluster.size() > MaxLength)
            return 0;
        const auto found = m_index.find(std::u32string(cluster));
        if (found != m_index.end())
            return found->second;
        if (m_free.empty() && m_entries.size() > Capacity)
            return 0;
        uint16_t index;
        if (m_free.empty()) {
            index = uint16_t(m_entries.size());
            m_entries.emplace_back(cluster);
        } else {
            index = m_free.back();
            m_free.pop_back();
            m_entries[index] = cluster;
        }
        m_index.emplace(m_entries[index], index);
        return index;
    }
    std::u32string_view at(uint16_t index) const { return m_entries[index]; }
    bool isFull() const { return m_free.empty() && m_entries.size() > Capacity; }

    // Frees every cluster whose index is not marked in `used` (indexed by cluster index); answers
    // how many.
    size_t reclaim(const std::vector<bool> &used)
    {
        const size_t before = m_free.size();
        for (size_t index = 1; index < m_entries.size(); ++index) {
            if (used[index] || m_entries[index].empty())
                continue;
            m_index.erase(m_entries[index]);
            m_entries[index].clear();
            m_free.push_back(uint16_t(index));
        }
        return m_free.size() - before;
    }

private:
    std::vector<std::u32string> m_entries;
    std::unordered_map<std::u32string, uint16_t> m_index;
    std::vector<uint16_t> m_free;
};
