#pragma once

#include "base/result.h"
#include "core/storage/store_key.h"

#include <functional>
#include <memory>
#include <optional>

class StoreBox;

// Base of every stored record: remembers the collection and key it is stored under.
class StoredRecord : public std::enable_shared_from_this<StoredRecord>
{
public:
    virtual ~StoredRecord() = default;

    StoreBox *box() const { return m_box; }
    const std::optional<StoreKey> &key() const { return m_key; }
    bool isInBox() const { return m_box != nullptr; }

    // Puts this instance into its own collection under its own key.
    void save(std::function<void(Status)> done = {});

private:
    friend class StoreBox;
    void bind(StoreBox *box, const StoreKey &key);
    void detach();

    StoreBox *m_box = nullptr;
    std::optional<StoreKey> m_key;
};
