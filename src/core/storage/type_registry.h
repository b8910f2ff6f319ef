#pragma once

#include "base/result.h"
#include "core/storage/type_adapter.h"

#include <memory>
#include <vector>

// Maps tags to serializers. Record type ids 0..223 live at tags 32..255; the store's own
// date-time (18), date-time without zone (16) and big integer (17) are registered first.
class TypeRegistry
{
public:
    TypeRegistry();

    // Registers the serializer of record type id 0..223; refuses an id already taken.
    Status registerAdapter(int typeId, std::unique_ptr<TypeAdapter> adapter);

    // The serializer behind a tag, or null.
    const TypeAdapter *adapterForTag(int tag) const;

    struct Match
    {
        int tag = -1;
        const TypeAdapter *adapter = nullptr;
    };
    // An exact type match wins, else the first registered serializer that holds the value.
    Match adapterForValue(const StoreValue &value) const;

private:
    void add(int tag, std::unique_ptr<TypeAdapter> adapter);

    std::vector<std::pair<int, std::unique_ptr<TypeAdapter>>> m_inOrder;
    const TypeAdapter *m_byTag[256] = {};
};
