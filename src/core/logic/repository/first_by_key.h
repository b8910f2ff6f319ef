#pragma once

#include <QList>
#include <QString>

#include <memory>

// The first record of a list, in list order, whose key field equals key exactly, or null.
template <typename T, typename Field>
std::shared_ptr<T> firstByKey(const QList<std::shared_ptr<T>> &records, Field T::*field, const QString &key)
{
    for (const std::shared_ptr<T> &record : records) {
        if ((*record).*field == key)
            return record;
    }
    return nullptr;
}
