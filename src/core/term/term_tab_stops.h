#pragma once

#include <vector>

// Horizontal tab stops, one flag per column; every eighth column at start.
class TermTabStops
{
public:
    explicit TermTabStops(int cols) { reset(cols); }

    void reset(int cols)
    {
        m_stops.assign(size_t(cols), false);
        for (int col = 8; col < cols; col += 8)
            m_stops[size_t(col)] = true;
    }
    // Keeps the stops of the columns that remain, new columns get the default stops.
    void resize(int cols)
    {
        const int old = int(m_stops.size());
        m_stops.resize(size_t(cols), false);
        for (int col = old; col < cols; ++col)
            m_stops[size_t(col)] = col % 8 == 0;
    }
    void set(int col) { m_stops[size_t(col)] = true; }
    void clear(int col) { m_stops[size_t(col)] = false; }
    void clearAll() { m_stops.assign(m_stops.size(), false); }

    // The next stop after col, or the last column.
    int next(int col) const
    {
        const int last = int(m_stops.size()) - 1;
        for (int c = col + 1; c < last; ++c)
            if (m_stops[size_t(c)])
                return c;
        return last;
    }
    // The stop before col, or column 0.
    int previous(int col) const
    {
        for (int c = col - 1; c > 0; --c)
            if (m_stops[size_t(c)])
                return c;
        return 0;
    }

private:
    std::vector<bool> m_stops;
};
