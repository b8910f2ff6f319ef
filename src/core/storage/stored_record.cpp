/*
 * Ties a record to a collection and a key, which are set and cleared together, so save() can
 * dereference the key once the box is known to be non-null.
 */
#include "core/storage/stored_record.h"

#include "core/storage/store_box.h"

namespace {

const QString notInBox = QStringLiteral("This object is currently not in a box.");

} // namespace

void StoredRecord::save(std::function<void(Status)> done)
{
    if (!m_box) {
        if (done)
            done(Status::failure(notInBox));
        return;
    }
    m_box->put(*m_key, shared_from_this(), std::move(done));
}

void StoredRecord::bind(StoreBox *box, const StoreKey &key)
{
    m_box = box;
    m_key = key;
}

void StoredRecord::detach()
{
    m_box = nullptr;
    m_key.reset();
}
