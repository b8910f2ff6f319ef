#pragma once

#include <cassert>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

// Maps a type to its one application-wide instance. The first registration of a type wins
// and is what every lookup returns; its onInit() (when the type has one) runs once, right
// there. A later registration still constructs its object, whose constructor may register
// objects of its own, but that object is then dropped without being started.
// The locator owns what it keeps and destroys it in reverse registration order, so an object
// outlives everything registered after it. UI thread only.
class Locator
{
public:
    template <typename T, typename... Args>
    static T &put(Args &&...args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        if (T *kept = find<T>())
            return *kept;
        T &registered = *object;
        adopt(typeid(T), Owned(object.release(), [](void *p) { delete static_cast<T *>(p); }));
        if constexpr (requires { registered.onInit(); })
            registered.onInit();
        return registered;
    }

    // Constructs and registers only when the type is not registered yet.
    template <typename T, typename... Args>
    static T &getOrPut(Args &&...args)
    {
        if (T *kept = find<T>())
            return *kept;
        return put<T>(std::forward<Args>(args)...);
    }

    template <typename T>
    static T *find()
    {
        return static_cast<T *>(lookup(typeid(T)));
    }

    template <typename T>
    static T &get()
    {
        T *kept = find<T>();
        assert(kept && "type not registered");
        return *kept;
    }

    // For tests: destroys every registered object, newest first, and forgets the types.
    static void reset();

private:
    using Owned = std::unique_ptr<void, void (*)(void *)>;
    struct Entry
    {
        std::type_index type;
        Owned object;
    };
    // A few dozen types at most: a list in registration order serves lookups as well.
    struct Registry
    {
        ~Registry() { clear(); }
        void clear();
        std::vector<Entry> entries;
    };

    static Registry &registry();
    static void *lookup(std::type_index type);
    static void adopt(std::type_index type, Owned object);
};
