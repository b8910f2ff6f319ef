#pragma once

#include "core/common/observable_base.h"

#include <QList>

#include <utility>

// A list that notifies on every change. Each call is a change, even one that leaves the
// content equal (assigning the same list, clearing an empty one): a reload always tells the
// views to rebuild.
template <typename T>
class ObservableList : public ObservableBase
{
public:
    using ObservableBase::ObservableBase;

    const QList<T> &value() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    const T &at(qsizetype index) const { return m_items.at(index); }

    void assign(QList<T> items)
    {
        m_items = std::move(items);
        emit changed();
    }

    void append(T item)
    {
        m_items.append(std::move(item));
        emit changed();
    }

    void insert(qsizetype index, T item)
    {
        m_items.insert(index, std::move(item));
        emit changed();
    }

    void replace(qsizetype index, T item)
    {
        m_items.replace(index, std::move(item));
        emit changed();
    }

    void removeAt(qsizetype index)
    {
        m_items.removeAt(index);
        emit changed();
    }

    void clear()
    {
        m_items.clear();
        emit changed();
    }

private:
    QList<T> m_items;
};
