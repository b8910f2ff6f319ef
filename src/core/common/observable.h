#pragma once

#include "core/common/observable_base.h"

#include <utility>

// A value that notifies on each assignment of a different value, and on its first assignment
// even when that equals the initial value: the first set is news to observers either way.
template <typename T>
class Observable : public ObservableBase
{
public:
    explicit Observable(T initial = T(), QObject *parent = nullptr)
        : ObservableBase(parent), m_value(std::move(initial))
    {
    }

    const T &value() const { return m_value; }

    void set(T value)
    {
        if (m_assigned && value == m_value)
            return;
        m_assigned = true;
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
    bool m_assigned = false;
};
