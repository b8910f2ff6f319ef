#pragma once

#include <cstdint>

// The numeric parameters of a control sequence. A parameter given after a colon is a
// sub-parameter of the one before it (SGR 38:2::r:g:b, 4:3).
class VtParams
{
public:
    static constexpr int Max = 32;
    static constexpr int32_t Absent = -1;

    int size() const { return m_count; }
    // The parameter, or the fallback when it is absent or 0 where 0 means "default".
    int at(int index, int fallback = 0) const
    {
        if (index >= m_count || m_values[index] == Absent)
            return fallback;
        return m_values[index];
    }
    bool isSubParam(int index) const { return index < m_count && (m_subMask >> index & 1u); }

    void clear()
    {
        m_count = 0;
        m_subMask = 0;
        m_open = false;
        m_overflow = false;
    }
    void addDigit(int digit)
    {
        if (!m_open)
            openParam(false);
        if (m_overflow)
            return;
        int32_t &value = m_values[m_count - 1];
        value = value == Absent ? digit : (value > 99999 ? value : value * 10 + digit);
    }
    // ';' starts a parameter, ':' a sub-parameter; each one closes the current parameter.
    void separator(bool colon)
    {
        if (!m_open)
            openParam(false);
        openParam(colon);
    }
private:
    void openParam(bool sub)
    {
        m_open = true;
        if (m_count == Max) {
            m_overflow = true;
            return;
        }
        if (sub)
            m_subMask |= 1u << m_count;
        m_values[m_count++] = Absent;
    }

    int32_t m_values[Max] = {};
    uint32_t m_subMask = 0;
    int m_count = 0;
    bool m_open = false;
    bool m_overflow = false;
};
