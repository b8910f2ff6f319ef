/*
 * Asks the locator on each call and keeps no result, so a newly registered helper is used from the
 * next call on.
 */
#include "core/logic/repository/repository_store.h"

#include "core/common/locator.h"
#include "core/storage/store_helper.h"

StoreHelper &RepositoryStore::helper()
{
    if (StoreHelper *registered = Locator::find<StoreHelper>())
        return *registered;
    return StoreHelper::instance();
}
