/*
 * Holds the members that need the list and map element types complete: they wrap containers as
 * shared constants, read them back and compare them.
 */
#include "core/storage/store_value.h"

StoreValue::StoreValue(StoreList v) : m_value(std::make_shared<const StoreList>(std::move(v))) {}

StoreValue::StoreValue(StoreMap v) : m_value(std::make_shared<const StoreMap>(std::move(v))) {}

const StoreList &StoreValue::toList() const
{
    return *std::get<std::shared_ptr<const StoreList>>(m_value);
}

const StoreMap &StoreValue::toMap() const
{
    return *std::get<std::shared_ptr<const StoreMap>>(m_value);
}

bool StoreValue::operator==(const StoreValue &other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    // Comparing m_value here would compare pointers, so equal lists built separately would differ.
    case Kind::List:
        return toList() == other.toList();
    case Kind::Map:
        return toMap() == other.toMap();
    default:
        // Every other alternative compares by value, records by instance (shared_ptr ==).
        return m_value == other.m_value;
    }
}
