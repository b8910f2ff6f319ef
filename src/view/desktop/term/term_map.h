#pragma once

#include "core/common/observable_base.h"
#include "core/model/term_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// The sessions of one tab pane by id; insertion order is tab order. Every change notifies.
class TermMap : public ObservableBase
{
public:
    using Ptr = std::shared_ptr<TermModel>;
    using ObservableBase::ObservableBase;

    // Replaces a session under the same id in place, so its tab keeps its position.
    void put(const QString &id, Ptr model)
    {
        const qsizetype at = indexOf(id);
        if (at < 0)
            m_entries.append({id, std::move(model)});
        else
            m_entries[at].second = std::move(model);
        emit changed();
    }

    Ptr remove(const QString &id)
    {
        const qsizetype at = indexOf(id);
        if (at < 0)
            return nullptr;
        Ptr removed = m_entries.takeAt(at).second;
        emit changed();
        return removed;
    }

    Ptr find(const QString &id) const
    {
        const qsizetype at = indexOf(id);
        return at < 0 ? nullptr : m_entries.at(at).second;
    }

    QStringList ids() const
    {
        QStringList keys;
        for (const auto &entry : m_entries)
            keys.append(entry.first);
        return keys;
    }

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    qsizetype indexOf(const QString &id) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries.at(i).first == id)
                return i;
        return -1;
    }

    QList<std::pair<QString, Ptr>> m_entries;
};
