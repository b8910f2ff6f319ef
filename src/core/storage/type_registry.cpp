/*
 * Keeps the adapters in a list, which owns them in registration order, and in a table that finds
 * them by tag. Both are filled by add(), so they stay in step.
 */
#include "core/storage/type_registry.h"

#include "core/storage/big_int_adapter.h"
#include "core/storage/date_time_adapter.h"
#include "core/storage/local_date_time_adapter.h"

namespace {

constexpr int firstRecordTag = 32;
constexpr int maxTypeId = 223;

} // namespace

// The order matters: a value is offered to the serializers in registration order.
TypeRegistry::TypeRegistry()
{
    add(DateTimeAdapter::tag, std::make_unique<DateTimeAdapter>());
    add(LocalDateTimeAdapter::tag, std::make_unique<LocalDateTimeAdapter>());
    add(BigIntAdapter::tag, std::make_unique<BigIntAdapter>());
}

Status TypeRegistry::registerAdapter(int typeId, std::unique_ptr<TypeAdapter> adapter)
{
    Q_ASSERT(adapter);
    if (typeId < 0 || typeId > maxTypeId)
        return Status::failure(
            QStringLiteral("Type id %1 is out of range: ids go from 0 to %2.").arg(typeId).arg(maxTypeId));
    // Keeps record ids clear of the tags below 32: id 0 gets tag 32 and id 223 gets 255, the
    // table's last slot.
    const int tag = typeId + firstRecordTag;
    if (m_byTag[tag])
        return Status::failure(
            QStringLiteral("Type id %1 already has a registered adapter.").arg(typeId));
    add(tag, std::move(adapter));
    return {};
}

const TypeAdapter *TypeRegistry::adapterForTag(int tag) const
{
    if (tag < 0 || tag >= int(std::size(m_byTag)))
        return nullptr;
    return m_byTag[tag];
}

TypeRegistry::Match TypeRegistry::adapterForValue(const StoreValue &value) const
{
    // The whole list is searched for an exact match first, so an earlier adapter for a base type
    // cannot take a derived value that has its own adapter.
    for (const auto &[tag, adapter] : m_inOrder) {
        if (adapter->holdsExactly(value))
            return {tag, adapter.get()};
    }
    for (const auto &[tag, adapter] : m_inOrder) {
        if (adapter->holds(value))
            return {tag, adapter.get()};
    }
    return {};
}

void TypeRegistry::add(int tag, std::unique_ptr<TypeAdapter> adapter)
{
    // The raw pointer must be taken before the move empties the unique_ptr.
    m_byTag[tag] = adapter.get();
    m_inOrder.emplace_back(tag, std::move(adapter));
}
