#include "core/common/locator.h"

#include <algorithm>

Locator::Registry &Locator::registry()
{
    static Registry instance;
    return instance;
}

void *Locator::lookup(std::type_index type)
{
    const auto &entries = registry().entries;
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.type == type; });
    return it == entries.end() ? nullptr : it->object.get();
}

void Locator::adopt(std::type_index type, Owned object)
{
    registry().entries.push_back({type, std::move(object)});
}

void Locator::reset()
{
    registry().clear();
}

// An object is unlisted before it is destroyed, so a destructor that looks up others finds
// only what is still alive.
void Locator::Registry::clear()
{
    while (!entries.empty()) {
        Entry last = std::move(entries.back());
        entries.pop_back();
        last.object.reset();
    }
}
